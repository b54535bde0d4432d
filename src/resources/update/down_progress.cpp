#include "resources/update/down_progress.h"

#include "core/event_center.h"
#include "core/util/util.h"
#include "engine/base/text.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"

namespace {

struct UpdateStanding {
    std::string doing = "view never opened";
};

}  // namespace

std::string DownProgress::Standing() { return "the update " + Service<UpdateStanding>().doing; }

void DownProgress::Doing(std::string what) { Service<UpdateStanding>().doing = std::move(what); }

void DownProgress::Describe(Description<DownProgress>& d) {
    d.Field("progress", &DownProgress::progress)
        .Field("progressTxt", &DownProgress::progressTxt)
        .Field("speedTxt", &DownProgress::speedTxt)
        .Field("OkBtn_Mes", &DownProgress::OkBtn_Mes)
        .Field("MessageShow", &DownProgress::MessageShow)
        .Field("title", &DownProgress::title)
        .Field("body", &DownProgress::body)
        .Field("bgAni", &DownProgress::bgAni)
        .Method("OnokBtn", &DownProgress::OnokBtn)
        .Method("OnBgBtn", &DownProgress::OnBgBtn);
}

void DownProgress::Awake() {
    constexpr float kReferenceAspect = 0.5622189f;
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    bgAni->SetLocalScale(kOne * (kReferenceAspect / aspect));
    speedTxt->SetText("");
    if (!Contains(Util::GetLanguage(), "ch")) static_cast<UpdateTexts&>(*this) = kEnglishUpdateTexts;
    CloseMessageBox();
}

void DownProgress::FixedUpdate() { progress->SetFillAmount(std::min(progress->fillAmount() + step, progressVal)); }

void DownProgress::OnDestroy() {
    Service<EventCenter>().downLoadTextChange.Clear();
    Service<EventCenter>().downLoadProgressChange.Clear();
}

void DownProgress::TextChange(const std::string& text) { progressTxt->SetText(text); }

void DownProgress::ProgressChange(float value) { progressVal = std::min(value, 1.0f); }

void DownProgress::SetBar(float fill) {
    progress->SetFillAmount(fill);
    ProgressChange(fill);
}

void DownProgress::ShowPercentage(std::string_view suffix) {
    TextChange(fmt::format("{:.1f}{}", progress->fillAmount() * 100, suffix));
}

void DownProgress::ShowMessageBox(std::string_view title, std::string_view body, std::string_view okmes,
                                  Action okAction, Action bgClickAction) {
    // On one line, because it may end up as the last line of a run.
    Doing(fmt::format("waits for the button of its message box \"{}\"", ReplaceAll(body, "\n", " ")));
    progressVal = progress->fillAmount();
    MessageShow->SetActive(true);
    this->title->SetText(std::string(title));
    this->body->SetText(std::string(body));
    OkBtn_Mes->SetText(std::string(okmes));
    this->okAction = std::move(okAction);
    this->bgClickAction = std::move(bgClickAction);
}

void DownProgress::CloseMessageBox() { MessageShow->SetActive(false); }

// The box is closed before its action runs, because the action may fail at once and open it again.

void DownProgress::OnokBtn() {
    CloseMessageBox();
    if (okAction) okAction();
}

void DownProgress::OnBgBtn() {
    if (!bgClickAction) return;
    CloseMessageBox();
    std::exchange(bgClickAction, nullptr)();
}

void DownProgress::SpeedMeter::Report(float share, Text& text) {
    const double seconds = Time::RealNow() - lastTime;
    if (reports++ % 15 != 10 || seconds <= 0) return;
    const double bytes = static_cast<double>(total) * share;
    text.SetText(fmt::format("{:.1f}KB", (bytes - static_cast<double>(lastBytes)) / 1000 / seconds));
    lastBytes = std::llround(std::trunc(bytes));
    lastTime = Time::RealNow();
}
