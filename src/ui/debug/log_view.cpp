/*
 * Fills the log view with the end of the log file and fits the scrolled content to it.
 */
#include "ui/debug/log_view.h"

#include "core/log_file.h"
#include "engine/base/text.h"
#include "engine/io/files.h"

namespace {

constexpr size_t kShownCharacters = 4000;

// A text shorter than count is returned whole.
template <class View>
View Last(View text, size_t count) {
    return text.substr(text.size() - std::min(text.size(), count));
}

std::string Tail(std::string_view log) {
    constexpr size_t kLongestCharacter = 4;
    // UTF-8 takes at most 4 bytes a character, so 16000 bytes are enough and a long log is not
    // decoded in full. If the cut splits a character, at least 15997 bytes follow its remains,
    // which still hold 4000 whole characters, so the second cut drops the fragment.
    const std::u32string characters = DecodeUtf8(Last(log, kShownCharacters * kLongestCharacter));
    return EncodeUtf8(Last<std::u32string_view>(characters, kShownCharacters));
}

}  // namespace

void LogView::Describe(Description<LogView>& d) {
    d.Field("LogText", &LogView::LogText).Method("OnCloseBtn", &LogView::OnCloseBtn);
}

void LogView::OnEnable() {
    // Without a log file the text stays as it was.
    if (const std::optional<std::string> log = Files::ReadIfExists(Util::LogPath())) LogText->SetText(Tail(*log));
    // Comes after SetText, because the preferred height depends on the new text.
    RectTransform& content = *LogText->transform()->parent().As<RectTransform>();
    content.SetSize({content.rect().width, LogText->preferredHeight()});
}
