#include "project/ConfigItem.h"

#include "platform/TextFileWriter.h"

namespace {

constexpr unsigned kAttributeBuckets = 17;

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

// printf's "%s" with an optional "-" and width, without handing a format
// that came from a caller to printf itself.
void AppendFormatted(std::string& out, std::string_view format, std::string_view text) {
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

unsigned CConfigItem::AttributeBucket(std::string_view key) {
    std::uint32_t hash = 0;
    for (char c : key)
        hash = hash * 33u +
               static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return hash % kAttributeBuckets;
}

bool CConfigItem::AddAttribute(std::string_view key, std::string_view value) {
    for (Attribute& attribute : m_attributes) {
        if (attribute.key == key) {
            attribute.value = value;
            return true;
        }
    }
    const unsigned bucket = AttributeBucket(key);
    auto position = m_attributes.begin();
    while (position != m_attributes.end() && position->bucket < bucket)
        ++position;
    m_attributes.insert(position, Attribute{std::string(key), std::string(value), bucket});
    return true;
}

bool CConfigItem::GetAttribute(std::string_view key, std::string& value) const {
    for (const Attribute& attribute : m_attributes) {
        if (attribute.key == key) {
            value = attribute.value;
            return true;
        }
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> CConfigItem::GetAttributes() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(m_attributes.size());
    for (const Attribute& attribute : m_attributes)
        pairs.emplace_back(attribute.key, attribute.value);
    return pairs;
}

bool CConfigItem::Parse(std::string_view text) {
    if (text.empty()) {
        m_error.Set("Missing item definition");
        return false;
    }
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        m_error.Set("Missing ':' in item definition " + std::string(text));
        return false;
    }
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
            if (!TrimLeft(text).empty()) {
                m_error.Set("Unexpected trailing characters in item definition " +
                            std::string(text));
                return false;
            }
            return true;
        }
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
        AddAttribute(key, value);
        if (i >= text.size())
            return true;
        text.remove_prefix(i + 1);
    }
    return true;
}

void CConfigItem::Format(std::string& out, std::string_view nameFormat, std::string_view keyFormat,
                         std::string_view valueFormat) const {
    out.clear();
    AppendFormatted(out, nameFormat, m_name);
    out += ':';
    for (const Attribute& attribute : m_attributes) {
        AppendFormatted(out, keyFormat, attribute.key);
        out += '=';
        AppendFormatted(out, valueFormat, attribute.value);
    }
}

std::string CConfigItem::FormatLine() const {
    std::string line;
    Format(line, "%12s", " %8s", "%-8s");
    line += '\n';
    return line;
}

bool CConfigItem::Write(platform::TextFileWriter& file) {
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
    for (const Attribute& attribute : m_attributes)
        clone->AddAttribute(attribute.key, attribute.value);
    return clone;
}
