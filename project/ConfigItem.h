#pragma once
// One item of a configuration block: a name and its key=value attributes,
// as in "ROM(RX): origin=01100h length=0EF00h".
#include "platform/ErrorText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
class TextFileWriter;
}

class CConfigItem {
public:
    CConfigItem() = default;
    virtual ~CConfigItem() = default;
    CConfigItem(const CConfigItem&) = delete;
    CConfigItem& operator=(const CConfigItem&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }
    // Exact comparison; zero when equal.
    int CompareName(std::string_view name) const { return std::string_view(m_name).compare(name); }

    bool SetAttribute(std::string_view key, std::string_view value) {
        return AddAttribute(key, value);
    }
    // Sets the pair, replacing an earlier value of the same key (keys are case-sensitive).
    virtual bool AddAttribute(std::string_view key, std::string_view value);
    // False, value untouched, when the key is absent.
    [[nodiscard]] bool GetAttribute(std::string_view key, std::string& value) const;
    // The pairs in the order in which they are written.
    std::vector<std::pair<std::string, std::string>> GetAttributes() const;

    // "name: key=value ..." as read from a file.
    [[nodiscard]] bool Parse(std::string_view text);
    [[nodiscard]] virtual bool ParseAttributes(std::string_view text);

    // The item's text: the name through nameFormat, ":", then per attribute
    // the key through keyFormat, "=", the value through valueFormat. The
    // formats know only literal text, "%%" and "%[-][width]s".
    void Format(std::string& out, std::string_view nameFormat, std::string_view keyFormat,
                std::string_view valueFormat) const;
    // The item's line as files hold it: "%12s", " %8s", "%-8s", then "\n".
    // An item that would read back differently (an empty value, a value
    // holding white space, a name holding ':', ...) is refused and nothing
    // is written.
    [[nodiscard]] bool Write(platform::TextFileWriter& file);
    std::string FormatLine() const;

    virtual std::unique_ptr<CConfigItem> Clone() const;

    // Copies the last error out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

    // Bucket of a key in the attribute table: attributes are written bucket by
    // bucket, the most recently added key of a bucket first.
    static unsigned AttributeBucket(std::string_view key);
    static constexpr unsigned kAttributeBuckets = 17;

    // Why text cannot stand in a written configuration file and be read
    // back as itself (it holds a line break or a comment mark); null when it can.
    static const char* TextProblem(std::string_view text);
    // The writer's refusal of an item of this name (its message, as Write
    // would give it), or empty when an item of that name can be written and
    // read back. Editors check a name with it before they take it, so a
    // refused name never reaches the file.
    static std::string NameRefusal(std::string_view name);

private:
    struct Attribute {
        std::string key;
        std::string value;
    };
    struct Location {
        unsigned bucket;
        std::size_t index;
    };
    // Calls visit(key, value) for each pair in writing order.
    template <class Visit> void ForEachAttribute(Visit visit) const;
    // Why the line Write would make reads back as another item; empty when it does not.
    std::string WritingProblem() const;
    static std::string NameProblem(std::string_view name);
    static std::string WritingRefusal(std::string_view name, const std::string& problem);

    // Each bucket in the order its keys were first added (written in
    // reverse); the index finds a key's place without a search, so reading
    // an item line costs time in proportion to its length.
    std::array<std::vector<Attribute>, kAttributeBuckets> m_buckets;
    std::unordered_map<std::string, Location> m_index;
    platform::ErrorText m_error;
    std::string m_name;
};
