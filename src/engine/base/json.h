#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

/// A JSON value. Objects keep their members in order. Asking a value for another type throws.
class Json {
public:
    using Array = std::vector<Json>;
    using Members = std::vector<std::pair<std::string, Json>>;

    /// Texts nested deeper than this are refused, so that no walk over a value can exhaust the stack.
    static constexpr int kMaxDepth = 200;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : value_(value) {}
    template <std::integral Integer>
    Json(Integer value) : value_(static_cast<int64_t>(value)) {}
    Json(double value) : value_(value) {}
    Json(const char* text) : value_(std::string(text)) {}
    Json(std::string_view text) : value_(std::string(text)) {}
    Json(std::string text) : value_(std::move(text)) {}
    Json(Array items);
    Json(Members members);

    /// Throws an error with line, column and reason, headed by `file` when one is named.
    static Json Parse(std::string_view text, std::string_view file = {});
    /// `text` as it stands between the quotes of a JSON string. Broken UTF-8 is replaced.
    static std::string Escape(std::string_view text);
    /// On one line, or with `indented` laid out for people.
    std::string Dump(bool indented = false) const;

    bool IsNull() const { return value_.index() == 0; }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(value_); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }
    bool IsArray() const { return std::holds_alternative<Array>(value_); }
    bool IsObject() const { return std::holds_alternative<Members>(value_); }

    bool AsBool() const;
    int64_t AsInteger() const;
    double AsNumber() const;
    const std::string& AsText() const;
    const Array& AsArray() const;
    const Members& AsObject() const;

    /// Null when the key is absent or this is no object.
    const Json* Find(std::string_view key) const;
    /// Replaces or adds a member. A null value becomes an object first.
    Json& Set(std::string_view key, Json value);
    bool Remove(std::string_view key);
    /// Adds an item. A null value becomes an array first.
    Json& Append(Json item);

    bool operator==(const Json&) const;

private:
    friend class JsonBuilder;

    template <class T>
    const T& Expect(std::string_view wanted) const;
    void DumpTo(std::string& out, bool indented, int depth) const;

    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Members> value_;
};
