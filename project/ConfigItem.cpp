/*
 * Holds one configuration item, a name with key=value attributes, parsed from an item line and
 * formatted back into one. Attributes live in 17 hash buckets with a key index beside them.
 * AddAttribute keeps the buckets and the index in step. ForEachAttribute walks the buckets to give
 * the single order used by Format, GetAttributes, WritingProblem and Clone. Write first asks
 * WritingProblem whether the formatted line would parse back to the same item.
 */
#include "project/ConfigItem.h"

#include <algorithm>

#include "platform/PrintableText.h"
#include "platform/TextFileWriter.h"
#include "platform/Trim.h"

namespace {

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}
using platform::Trim;
using platform::TrimLeft;

// printf's "%s" with an optional "-" and width, without handing a format
// that came from a caller to printf itself.
void AppendFormatted(std::string& out, std::string_view format, std::string_view text) {
    // Only "%%" and "%[-][digits]s" are conversions. Any other '%', including one at the end, is
    // copied, and the characters after it follow as plain text, so "%5d" comes out as "%5d". A
    // width stops growing once it reaches 4096, and a further digit then makes the sequence plain
    // text.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        const bool leftAligned = format[j] == '-';
        if (leftAligned)
            ++j;
        std::size_t width = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 4096)
            width = width * 10 + static_cast<std::size_t>(format[j++] - '0');
        if (j >= format.size() || format[j] != 's') {
            out += format[i];
            continue;
        }
        // "%12s" with "ROM(RX)" puts 5 blanks in front, and "%-8s" with "01100h" puts 2 after;
        // text longer than the width is never cut.
        const std::size_t padding = text.size() < width ? width - text.size() : 0;
        if (!leftAligned)
            out.append(padding, ' ');
        out += text;
        if (leftAligned)
            out.append(padding, ' ');
        i = j;
    }
}

} // namespace

// hash = hash*33 + c over the key's characters taken as signed values, wrapping modulo 2^32, so
// bytes above 127 count as negative. "a" gives 97 % 17 = 12, and "ab" gives 3299 % 17 = 1.
unsigned CConfigItem::AttributeBucket(std::string_view key) {
    std::uint32_t hash = 0;
    for (char c : key)
        hash = hash * 33u +
               static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return hash % kAttributeBuckets;
}

template <class Visit> void CConfigItem::ForEachAttribute(Visit visit) const {
    // Buckets in index order, each from its newest key back to its oldest.
    for (const std::vector<Attribute>& bucket : m_buckets)
        for (auto attribute = bucket.rbegin(); attribute != bucket.rend(); ++attribute)
            visit(attribute->key, attribute->value);
}

bool CConfigItem::AddAttribute(std::string_view key, std::string_view value) {
    const unsigned bucket = AttributeBucket(key);
    // The Location is the slot a new key will take. A known key keeps its first slot and only its
    // value changes, so replacing a value never moves it in the written order. The result is
    // always true.
    const auto [found, added] =
        m_index.try_emplace(std::string(key), Location{bucket, m_buckets[bucket].size()});
    if (added)
        m_buckets[bucket].push_back(Attribute{found->first, std::string(value)});
    else
        m_buckets[found->second.bucket][found->second.index].value = value;
    return true;
}

bool CConfigItem::GetAttribute(std::string_view key, std::string& value) const {
    const auto found = m_index.find(std::string(key));
    if (found == m_index.end())
        return false;
    value = m_buckets[found->second.bucket][found->second.index].value;
    return true;
}

std::vector<std::pair<std::string, std::string>> CConfigItem::GetAttributes() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(m_index.size());
    ForEachAttribute([&pairs](const std::string& key, const std::string& value) {
        pairs.emplace_back(key, value);
    });
    return pairs;
}

bool CConfigItem::Parse(std::string_view text) {
    if (text.empty()) {
        m_error.Set("Missing item definition");
        return false;
    }
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        m_error.Set("Missing ':' in item definition " + platform::InsertedText(text));
        return false;
    }
    // The name is everything before the first colon, trimmed. It is kept even when the attributes
    // then fail, and an empty attribute part is accepted.
    m_name = Trim(text.substr(0, colon));
    const std::string_view attributes = text.substr(colon + 1);
    return attributes.empty() || ParseAttributes(attributes);
}

bool CConfigItem::ParseAttributes(std::string_view text) {
    // Each pass takes one key=value pair; the rest after the blank that ends
    // a value is parsed again as a text of its own.
    while (!text.empty()) {
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) {
            // With no '=' left, only blanks may remain, so "a=1 junk" fails on "junk".
            if (!TrimLeft(text).empty()) {
                m_error.Set("Unexpected trailing characters in item definition " +
                            std::string(text));
                return false;
            }
            return true;
        }
        // For "origin=01100h length=0EF00h" the key is "origin", the value runs to the first
        // blank, and "length=0EF00h" is read the same way to its end. Blanks after '=' are skipped
        // only while the value is empty, so "a= b=1" gives key "a" the value "b=1".
        const std::string key(Trim(text.substr(0, equals)));
        std::string value;
        std::size_t i = equals + 1;
        while (i < text.size() && IsBlankOrTab(text[i]) && value.empty())
            ++i;
        for (; i < text.size(); ++i) {
            if (IsBlankOrTab(text[i]))
                break;
            value += text[i];
        }
        // A repeated key ends with its last value.
        AddAttribute(key, value);
        if (i >= text.size())
            return true;
        text.remove_prefix(i + 1);
    }
    return true;
}

void CConfigItem::Format(std::string& out, std::string_view nameFormat, std::string_view keyFormat,
                         std::string_view valueFormat) const {
    // out is replaced, not appended to.
    out.clear();
    AppendFormatted(out, nameFormat, m_name);
    out += ':';
    ForEachAttribute([&](const std::string& key, const std::string& value) {
        AppendFormatted(out, keyFormat, key);
        out += '=';
        AppendFormatted(out, valueFormat, value);
    });
}

std::string CConfigItem::FormatLine() const {
    std::string line;
    // "ROM(RX)" with origin=01100h becomes five blanks, "ROM(RX):", three blanks, "origin=" and
    // "01100h" with two blanks after. The blanks padding a value separate the pairs and are
    // trimmed off on reading.
    Format(line, "%12s", " %8s", "%-8s");
    line += '\n';
    return line;
}

const char* CConfigItem::TextProblem(std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return "a line break";
    if (text.find("/*") != std::string_view::npos || text.find("*/") != std::string_view::npos)
        return "a comment mark";
    return nullptr;
}

std::string CConfigItem::NameProblem(std::string_view name) {
    // The name ends at the first ':', and a '}' would close the block.
    if (const char* problem = TextProblem(name))
        return std::string("its name holds ") + problem;
    if (name.find_first_of(":}") != std::string_view::npos)
        return "its name holds a ':' or '}'";
    // Reading trims every line, and a trimmed line that starts with '[' ends the section.
    if (Trim(name) != name)
        return "its name begins or ends with white space";
    if (!name.empty() && name.front() == '[')
        return "its name begins with '['";
    return std::string();
}

std::string CConfigItem::WritingRefusal(std::string_view name, const std::string& problem) {
    return "Unable to write item " + platform::PrintableText(name) + ": " + problem;
}

std::string CConfigItem::NameRefusal(std::string_view name) {
    const std::string problem = NameProblem(name);
    // Empty means the name is accepted; otherwise the result is the full message Write would set.
    return problem.empty() ? problem : WritingRefusal(name, problem);
}

std::string CConfigItem::WritingProblem() const {
    if (std::string problem = NameProblem(m_name); !problem.empty())
        return problem;
    std::string found;
    ForEachAttribute([&found](const std::string& key, const std::string& value) {
        // Only the first problem in writing order is reported.
        if (!found.empty())
            return;
        const std::string attribute = "attribute " + platform::PrintableText(key);
        if (const char* problem = TextProblem(key))
            found = attribute + " holds " + problem;
        else if (key.find_first_of("=}") != std::string::npos || Trim(key) != key)
            found = attribute + " holds '=' or '}' or begins or ends with white space";
        // A value ends at the first blank, and the reading skips blanks
        // before a value: an empty one would take the next pair as its own.
        else if (value.empty())
            found = attribute + " has no value";
        else if (const char* problem = TextProblem(value))
            found = "the value of " + attribute + " holds " + problem;
        else if (value.find('}') != std::string::npos ||
                 std::find_if(value.begin(), value.end(), platform::IsScanSpace) != value.end())
            found = "the value of " + attribute + " holds white space or '}'";
    });
    return found;
}

bool CConfigItem::Write(platform::TextFileWriter& file) {
    // Nothing is written when the item would read back as another one.
    const std::string problem = WritingProblem();
    if (!problem.empty()) {
        m_error.Set(WritingRefusal(m_name, problem));
        return false;
    }
    if (!file.Write(FormatLine())) {
        m_error.Set(file.Error());
        return false;
    }
    return true;
}

std::unique_ptr<CConfigItem> CConfigItem::Clone() const {
    auto clone = std::make_unique<CConfigItem>();
    clone->m_name = m_name;
    // Copied pair by pair in writing order, as a fresh item would take them.
    ForEachAttribute([&clone](const std::string& key, const std::string& value) {
        clone->AddAttribute(key, value);
    });
    return clone;
}
