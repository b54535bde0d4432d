/*
 * Works out how many bytes the records of a package or chapter still lack, and drops complete
 * records from the shared list on the way. The answer comes at once, over several frames, or from
 * worker threads. In the threaded case the main thread copies the records into a question and
 * splits it into segments. The last worker to finish adds up the sizes and posts the total back,
 * and the main thread then prunes the list and calls the callback.
 */
#include <atomic>
#include <map>

#include "core/thread_messages.h"
#include "engine/base/log.h"
#include "engine/io/jobs.h"
#include "resources/bundle_table.h"
#include "resources/packages/down_manager.h"
#include "resources/web/down_item.h"

namespace Res::DownManager {

namespace {

constexpr int kMostWorkers = 5;

std::vector<Md5Obj>& Records() { return Service<Variables>().md5objs; }

Web::DownFile Examine(const Md5Obj& record) {
    return {record.Path(), record.length, record.md5, Service<Web::Variables>().renewal};
}

int Saturated(int64_t bytes) { return ToInt(static_cast<double>(bytes)); }

/// What the record lacks, if it is of that type. One that lacks nothing leaves the list.
int TreatRecord(const Md5Obj& record, PackType type) {
    if (!record.BelongsTo(type)) return 0;
    const int missing = Examine(record).missingSize();
    // Erases every equal record by value, so the argument must not be a reference into the live
    // list; callers walk a copy.
    if (missing == 0) std::erase(Records(), record);
    return missing;
}

/// One question on worker threads. Each has its own copy of the records, so the main thread may change the
/// list, or ask again, while the workers run.
struct Question {
    struct File {
        Md5Obj record;
        /// Empty for a record of another type.
        std::string path;
        /// Written by the one worker whose segment holds it.
        std::optional<int> missing;
    };

    int id = 0;
    bool renewal = true;
    std::vector<File> files;
    int segments = 0;
    std::atomic<int> cur_calculated_count = 0;
};

/// A callback cannot cross threads, so it waits here under its question's number.
struct OpenQuestions {
    int lastId = 0;
    std::map<int, SizeCallback> callbacks;
};

/// One worker's segment of the files.
struct CalMd5SizeInfo {
    std::shared_ptr<Question> question;
    int start = 0;
    int end = 0;
};

void ClearNoChangeMd5Size(const Question& question) {
    std::string indices;
    for (int i = 0; const Question::File& file : question.files) {
        // An empty missing does not equal 0, so records of another type, which were not examined,
        // stay in the list.
        if (file.missing == 0) {
            indices += fmt::format("{}{}", indices.empty() ? "" : ",", i);
            std::erase(Records(), file.record);
        }
        ++i;
    }
    if (!indices.empty()) Log::Info("Sorted remove md5 obj idx list : {}", indices);
}

/// Back on the main thread.
void Answer(const Question& question, int total) {
    Log::Info("所有 md5 文件计算完毕，计算线程数量：{0}，需要下载的大小为：{1}",
              Service<Variables>().CalDownSize_Thread_Count, total);
    ClearNoChangeMd5Size(question);
    // Taken out of the map before the call, so the callback may itself ask another question.
    Service<OpenQuestions>().callbacks.extract(question.id).mapped()(total);
}

void AllThreadCalMd5Complete(const std::shared_ptr<Question>& question) {
    int64_t total = 0;
    for (const Question::File& file : question->files) total += file.missing.value_or(0);
    MultiThreadMsgMgr<int>::Instance().PushCallback([question](int sum) { Answer(*question, sum); }, Saturated(total));
}

void CalMD5DownSize(const CalMd5SizeInfo& info) {
    Question& question = *info.question;
    for (int i = info.start; i < info.end; ++i) {
        // A stopped worker does not count itself as finished, so no total is made from a partly
        // examined question.
        if (Job::ShouldStop()) return;
        Question::File& file = question.files[i];
        if (file.path.empty()) continue;
        file.missing = Web::DownFile(file.path, file.record.length, file.record.md5, question.renewal).missingSize();
    }
    // Exactly one worker sees the count reach the number of segments, and by then the others have
    // written their results.
    if (++question.cur_calculated_count == question.segments) AllThreadCalMd5Complete(info.question);
}

std::shared_ptr<Question> OpenQuestion(PackType type, SizeCallback resultCallback) {
    auto question = std::make_shared<Question>();
    // Read on the main thread, so that workers need not touch the shared service.
    question->renewal = Service<Web::Variables>().renewal;
    for (const Md5Obj& record : Records()) {
        // Paths are made on the main thread, and a name that throws does so before a callback is
        // stored or a job started.
        question->files.push_back({record, record.BelongsTo(type) ? record.Path() : ""});
    }
    OpenQuestions& open = Service<OpenQuestions>();
    question->id = ++open.lastId;
    open.callbacks[question->id] = std::move(resultCallback);
    return question;
}

}  // namespace

void PackageRequireDownSize_new(PackType type, SizeCallback resultCallback, bool async) {
    const int count = static_cast<int>(Records().size());
    // An empty list goes this way too, as it would start no job and so get no answer.
    if (!async || !CanDownload() || count == 0) return SyncCalMd5Size(type, resultCallback, false);

    int& workers = Service<Variables>().CalDownSize_Thread_Count;
    // Writes through the reference, so the clamped number stays for later questions.
    workers = Clamp(workers, 1, std::min(kMostWorkers, count));
    ThreadsMsgPoll::Isntance();
    // Rounded up, so fewer jobs than workers may start: 7 records and 5 workers give a length of 2
    // and 4 segments, the last with one record.
    const int length = (count + workers - 1) / workers;
    Log::Info("开始异步计算需要下载的 md5 文件大小，启用线程数量：{0}, md5objs.Count():{1}, seg_len : {2}", workers,
              count, length);

    const std::shared_ptr<Question> question = OpenQuestion(type, std::move(resultCallback));
    // Set before the first job starts, since workers compare their count with it.
    question->segments = (count + length - 1) / length;
    for (int start = 0; start < count; start += length) {
        Job::Start([info = CalMd5SizeInfo{question, start, std::min(start + length, count)}] { CalMD5DownSize(info); });
    }
}

void SyncCalMd5Size(PackType type, const SizeCallback& resultCallback, bool /*async*/) {
    int64_t sum = 0;
    for (const Md5Obj& record : std::vector(Records().rbegin(), Records().rend())) sum += TreatRecord(record, type);
    resultCallback(Saturated(sum));
}

Routine SyncCalMd5SizeCo() {
    // A copy, so that a new request during the frames below does not change this one.
    const std::optional<Md5RequireInfo> asked = Service<Variables>()._Md5RequireInfo;
    if (!asked) {
        Log::Info("SyncCalMd5Size is null");
        co_return co_await NextFrame();
    }
    const std::vector<Md5Obj> records(Records().rbegin(), Records().rend());
    int64_t sum = 0;
    for (const Md5Obj& record : records) {
        sum += TreatRecord(record, asked->packType);
        co_await NextFrame();
    }
    Log::Info("{}下载all_size:{}", TextOf(asked->packType), sum);
    asked->resultCallback(Saturated(sum));
}

int ChapterRequireDownSize(int chapter) {
    if (!CanDownload()) return 0;
    const std::vector<std::string> names = Manager::ChapterBundles(chapter);
    int64_t sum = 0;
    for (const Md5Obj& record : std::vector(Records().rbegin(), Records().rend())) {
        if (std::ranges::count(names, record.name) == 0) continue;
        const Web::DownFile file = Examine(record);
        if (file.Ok) std::erase(Records(), record);
        sum += file.missingSize();
    }
    return Saturated(sum);
}

}  // namespace Res::DownManager
