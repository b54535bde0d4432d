#include "engine/io/preferences.h"

#include <cfloat>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/text.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/scene/application.h"

namespace {

bool IsUtf8(std::string_view text) { return EncodeUtf8(DecodeUtf8(text)) == text; }

/// JSON cannot hold bytes that are not UTF-8, but a script's string can.
std::string StoredKey(std::string_view key) { return IsUtf8(key) ? std::string(key) : "hex:" + ToHex(AsBytes(key)); }

class PreferenceStore {
public:
    PreferenceStore() {
        Load();
        App::paused().Add([this] { Save(); });
    }
    ~PreferenceStore() {
        Guarded([this] { Save(); });
    }

    const Json& Get(std::string_view key) const {
        const Json* value = values_.Find(StoredKey(key));
        return value ? *value : absent_;
    }

    void Set(std::string_view key, Json value) {
        if (Get(key) == value) return;
        if (value.IsNull()) {
            values_.Remove(StoredKey(key));
        } else {
            values_.Set(StoredKey(key), std::move(value));
        }
        changed_ = true;
    }

    void Save() {
        if (changed_) Files::Replace(path_, values_.Dump(true) + "\n");
        changed_ = false;
    }

private:
    void Load() {
        try {
            if (Files::Exists(path_)) values_ = Json::Parse(Files::Read(path_)).AsObject();
        } catch (const Error& error) {
            const std::string aside = path_ + ".damaged";
            std::rename(path_.c_str(), aside.c_str());
            Log::Error("the preferences could not be read ({}); they are set aside as {}", error.what(), aside);
        }
    }

    const std::string path_ = App::WritablePath() + "/preferences.json";
    const Json absent_;
    Json values_ = Json::Members();
    bool changed_ = false;
};

PreferenceStore& Store() { return Service<PreferenceStore>(); }

}  // namespace

int Preferences::GetInt(std::string_view key, int fallback) {
    const Json& value = Store().Get(key);
    return value.IsInteger() ? ToInt(value.AsNumber()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    const Json& value = Store().Get(key);
    return value.IsNumber() && !value.IsInteger() ? static_cast<float>(value.AsNumber()) : fallback;
}

std::string Preferences::GetText(std::string_view key, std::string_view fallback) {
    const Json& value = Store().Get(key);
    if (value.IsText()) return value.AsText();
    const Json* hex = value.Find("hex");
    return (hex && hex->IsText() ? FromHex(hex->AsText()) : std::nullopt).value_or(std::string(fallback));
}

bool Preferences::Has(std::string_view key) { return !Store().Get(key).IsNull(); }

void Preferences::SetInt(std::string_view key, int value) { Store().Set(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
    Store().Set(key, double{Clamp(value, -FLT_MAX, FLT_MAX)});
}

void Preferences::SetText(std::string_view key, std::string_view value) {
    Store().Set(key, IsUtf8(value) ? Json(value) : Json().Set("hex", ToHex(AsBytes(value))));
}

void Preferences::Delete(std::string_view key) { Store().Set(key, nullptr); }

void Preferences::Save() { Store().Save(); }
