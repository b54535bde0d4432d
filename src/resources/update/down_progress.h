#pragma once

#include "engine/base/callback.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "resources/update/md5_list.h"
#include "resources/update/update_texts.h"
#include "resources/update/version_object.h"
#include "resources/web/down_item.h"

/// The first view. It brings the application and its bundles up to date, and then starts the scripts.
///
/// A pass of the update ends in the scripts or in the message box, whose button carries it on or begins the next
/// pass. A batch fetches into the staging folder, and only a complete one switches editions, in one step that a kill
/// or a power cut leaves old or new; so an update that is cut short leaves the installed edition whole, and is
/// simply found again.
class DownProgress final : public Component, private UpdateTexts {
public:
    static void Describe(Description<DownProgress>& d);

    DownProgress() : UpdateTexts(kChineseUpdateTexts) {}

    void TextChange(const std::string& text);
    void ProgressChange(float value);
    /// Stops the bar. Either action may be none; without `bgClickAction` the background ignores clicks.
    void ShowMessageBox(std::string_view title, std::string_view body, std::string_view okmes, Action okAction,
                        Action bgClickAction);
    void CloseMessageBox();
    void OnokBtn();
    void OnBgBtn();

    /// What the update was doing, or waits for, last: "the update was fetching …", "the update waits for …". For
    /// the report of a run that ends before the scripts start.
    static std::string Standing();

    // Set in the template.
    Handle<Image> progress;
    Handle<Text> progressTxt;
    Handle<Text> speedTxt;
    Handle<Text> OkBtn_Mes;
    Handle<SceneObject> MessageShow;
    Handle<Text> title;
    Handle<Text> body;
    Handle<RectTransform> bgAni;

private:
    /// The speed of a download, worked out at every 15th of its progress reports.
    struct SpeedMeter {
        /// `text` is left alone at the other reports.
        void Report(float share, Text& text);

        int64_t total = 0;
        int64_t lastBytes = 0;
        double lastTime = 0;
        int reports = 0;
    };

    static constexpr float kStep = 0.01f;
    static constexpr int kRequestTimeout = 10'000;
    static constexpr int kStallTimeout = 6000;
    /// A version file is a few lines. One of more than this is refused before it is taken into memory.
    static constexpr int64_t kLongestVersionFile = 4 << 20;

    // The view: down_progress.cpp.
    /// Says what the update is doing now, for `Standing`: "was fetching …".
    static void Doing(std::string what);
    void Awake() override;
    void Start() override { Restart(); }
    void FixedUpdate() override;
    void OnDestroy() override;
    /// Moves the bar and its target at once.
    void SetBar(float fill);
    void ShowPercentage(std::string_view suffix);
    void Ask(std::string_view question, Action accepted) { ShowMessageBox(tipmes, question, okmes, accepted, nullptr); }
    void OfferRestart(std::string_view reason) { Ask(reason, {this, &DownProgress::Restart}); }

    // From the start-up record to the scripts: update_sequence.cpp.
    void Restart() { Run(Pass()); }
    /// Starts a part of the update. An error in it is logged and ends in the message box.
    void Run(Routine steps) { StartRoutine(RunGuarded(std::move(steps))); }
    Routine RunGuarded(Routine steps);
    Routine Pass();
    /// False when there is no record, not even of an earlier pass.
    RoutineOf<bool> FetchVersion();
    bool TakeVersion(std::string_view text, const std::string& url);
    /// False when the record names no way to another version.
    bool OfferApplicationUpdate();
    void OfferStore();
    void OfferInstaller();
    Routine DownApk(VersionObject version);
    /// Unguarded: an error of the scripts is nothing that another pass could mend.
    void StartScripts() { StartRoutine(InitLua()); }
    Routine InitLua();
    void RefuseScriptBundles(const std::exception_ptr& failure);

    // The bundles: bundle_update.cpp.
    Routine CheckAssets(VersionObject version);
    Routine ParseMD5Text(VersionObject version, Md5List::Text md5text,
                         std::optional<Md5List::LinesByName> localMd5InfoDict, Action downCompleteCallBack);
    /// The downloads into the staging folder that the list needs, those already complete there included.
    RoutineOf<Web::DownList> FindChanged(VersionObject version, std::vector<Md5List::Entry> entries,
                                         std::optional<Md5List::LinesByName> local);
    void RefuseList(std::string_view reason);
    Routine DownAsset(Web::DownList downlist, Action completeCallBack);
    void FailBatch(const Web::DownList& downlist);

    /// Where the bar is heading, and how far it gets in a physics step.
    float progressVal = 0;
    float step = kStep;
    Action okAction;
    Action bgClickAction;
    /// Of this pass.
    std::string versionText;
    /// 0 until a download of this view has begun; from then on nothing is asked first.
    float downprogress = 0;
    std::optional<VersionObject> versionObj;
    SpeedMeter speed_;
};
