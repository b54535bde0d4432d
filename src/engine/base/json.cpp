#include "engine/base/json.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/error.h"
#include "engine/base/text.h"

/// Receives the parser's events.
class JsonBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return Put({}); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(int64_t value) override { return Put(value); }
    bool number_unsigned(uint64_t value) override { return value > INT64_MAX ? Put(double(value)) : Put(value); }
    bool number_float(double value, const std::string&) override { return Put(value); }
    bool string(std::string& text) override { return Put(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(Json::Members()); }
    bool end_object() override { return Close(); }
    bool start_array(size_t) override { return Open(Json::Array()); }
    bool end_array() override { return Close(); }

    bool key(std::string& name) override {
        std::get<Json::Members>(open_.back().value_).emplace_back(std::move(name), Json());
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& error) override {
        problem = error.what();
        problem.erase(0, problem.find("] ") + 2);
        // The parser goes on to quote the text, which may hold a secret.
        problem = problem.substr(0, problem.find("; last read"));
        return false;
    }

    Json result;
    std::string problem;

private:
    bool Put(Json value) {
        if (open_.empty()) {
            result = std::move(value);
        } else if (open_.back().IsArray()) {
            open_.back().Append(std::move(value));
        } else {
            std::get<Json::Members>(open_.back().value_).back().second = std::move(value);
        }
        return true;
    }

    bool Open(Json container) {
        open_.push_back(std::move(container));
        if (open_.size() > Json::kMaxDepth) problem = fmt::format("nested more than {} deep", Json::kMaxDepth);
        return problem.empty();
    }

    bool Close() {
        Json container = std::move(open_.back());
        open_.pop_back();
        return Put(std::move(container));
    }

    std::vector<Json> open_;
};

Json::Json(Array items) : value_(std::move(items)) {}

Json::Json(Members members) : value_(std::move(members)) {}

Json Json::Parse(std::string_view text, std::string_view file) {
    JsonBuilder builder;
    if (nlohmann::json::sax_parse(text, &builder)) return std::move(builder.result);
    throw Error("{}{}{}", file, file.empty() ? "" : ": ", builder.problem);
}

std::string Json::Escape(std::string_view text) {
    const std::string quoted = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return quoted.substr(1, quoted.size() - 2);
}

std::string Json::Dump(bool indented) const {
    std::string out;
    DumpTo(out, indented, 0);
    return out;
}

void Json::DumpTo(std::string& out, bool indented, int depth) const {
    const auto breakLine = [&](int level) {
        if (indented) out.append("\n").append(2 * level, ' ');
    };
    const auto dumpAll = [&](const auto& items, char open, char close, auto dumpOne) {
        out += open;
        for (const auto& item : items) {
            if (&item != &items.front()) out += ',';
            breakLine(depth + 1);
            dumpOne(item);
        }
        if (!items.empty()) breakLine(depth);
        out += close;
    };

    if (IsArray()) {
        dumpAll(AsArray(), '[', ']', [&](const Json& item) { item.DumpTo(out, indented, depth + 1); });
    } else if (IsObject()) {
        dumpAll(AsObject(), '{', '}', [&](const auto& member) {
            out += fmt::format("\"{}\":{}", Escape(member.first), indented ? " " : "");
            member.second.DumpTo(out, indented, depth + 1);
        });
    } else if (IsText()) {
        out += fmt::format("\"{}\"", Escape(AsText()));
    } else if (IsInteger()) {
        out += fmt::to_string(AsInteger());
    } else if (IsNumber() && std::isfinite(AsNumber())) {
        out += nlohmann::json(AsNumber()).dump();
    } else {
        out += !IsBool() ? "null" : AsBool() ? "true" : "false";
    }
}

template <class T>
const T& Json::Expect(std::string_view wanted) const {
    if (const T* value = std::get_if<T>(&value_)) return *value;
    constexpr std::string_view kFound[] = {"null",   "true or false", "a whole number", "a fraction",
                                           "a text", "a list",        "an object"};
    throw Error("expected {}, found {}", wanted, kFound[value_.index()]);
}

bool Json::AsBool() const { return Expect<bool>("true or false"); }

int64_t Json::AsInteger() const { return Expect<int64_t>("a whole number"); }

double Json::AsNumber() const { return IsInteger() ? static_cast<double>(AsInteger()) : Expect<double>("a number"); }

const std::string& Json::AsText() const { return Expect<std::string>("a text"); }

const Json::Array& Json::AsArray() const { return Expect<Array>("a list"); }

const Json::Members& Json::AsObject() const { return Expect<Members>("an object"); }

const Json* Json::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    // Of a key that was given twice, the last counts.
    for (auto member = AsObject().rbegin(); member != AsObject().rend(); ++member) {
        if (member->first == key) return &member->second;
    }
    return nullptr;
}

Json& Json::Set(std::string_view key, Json value) {
    if (IsNull()) value_ = Members();
    if (const Json* old = Find(key)) {
        *const_cast<Json*>(old) = std::move(value);
    } else {
        const_cast<Members&>(AsObject()).emplace_back(key, std::move(value));
    }
    return *this;
}

bool Json::Remove(std::string_view key) {
    auto* members = std::get_if<Members>(&value_);
    return members && std::erase_if(*members, [&](const auto& member) { return member.first == key; }) > 0;
}

Json& Json::Append(Json item) {
    if (IsNull()) value_ = Array();
    const_cast<Array&>(AsArray()).push_back(std::move(item));
    return *this;
}

bool Json::operator==(const Json& other) const { return value_ == other.value_; }
