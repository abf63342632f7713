#pragma once
// One item of a configuration block: a name and its key=value attributes,
// as in "ROM(RX): origin=01100h length=0EF00h".
#include "platform/ErrorText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
    [[nodiscard]] bool Write(platform::TextFileWriter& file);
    std::string FormatLine() const;

    virtual std::unique_ptr<CConfigItem> Clone() const;

    // Copies the last error out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

    // Bucket of a key in the attribute table: attributes are written bucket by
    // bucket, the most recently added key of a bucket first.
    static unsigned AttributeBucket(std::string_view key);

private:
    struct Attribute {
        std::string key;
        std::string value;
        unsigned bucket;
    };
    // Kept in writing order.
    std::vector<Attribute> m_attributes;
    platform::ErrorText m_error;
    std::string m_name;
};
