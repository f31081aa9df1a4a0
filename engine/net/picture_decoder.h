// One long-lived thread that decodes downloaded pictures, so that the frame loop never waits
// on a decode and no thread is started a picture (each new thread costs its start and leaves
// per-thread state behind in libraries that keep some).
//
//   decoder.submit({id, codec, std::move(bytes), w, h});
//   ... every frame: decoder.collect(done);   // the jobs finished since the last call
//
// Jobs run one at a time in submit order. A job's compressed bytes are freed as soon as its
// decode ends, before its result is handed over, so a picture is held once decoded and never
// also as its file. The decode must come out at the header's size (`width` x `height`), else
// the job fails with "bad picture: decoded size does not match its header". cancel() drops a
// job that has not started (it is reported done with the error "dropped") and marks a running
// one, whose result is then reported with that error too: every submitted job is reported by
// collect exactly once, which is what the budget of downloaded pictures (http.h) counts on.
//
// The thread starts with the first submit and ends with the decoder: the destructor lets the
// running decode finish, drops the queued ones and joins. Builds without threads
// (__EMSCRIPTEN__ without pthreads) decode inside submit.
// Costs: submit and cancel are O(jobs queued) under a lock; collect is O(jobs done).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/image.h"

namespace ov {

class PictureDecoder {
 public:
  struct Job {
    uint64_t id = 0;
    std::shared_ptr<ImageCodec> codec;
    std::string bytes;  // the compressed picture; freed when its decode ends
    int width = 0, height = 0;
  };
  struct Done {
    uint64_t id = 0;
    Image image;        // the decoded pixels when `error` is empty
    std::string error;  // why the decode failed, or "dropped"
  };

  PictureDecoder() = default;
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  void submit(Job job);
  void cancel(uint64_t id);
  // Appends the jobs finished since the last call; never waits.
  void collect(std::vector<Done>& out);
  // Jobs submitted and not yet collected.
  size_t pending() const;

  // Decodes one job where the caller runs: what the worker does with each job.
  static Done run(Job job);

 private:
  void work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<Done> done_;
  uint64_t running_ = 0;           // id of the job being decoded, 0 when none
  bool runningCancelled_ = false;  // cancel() came for it
  size_t pending_ = 0;             // submitted, not yet collected
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace ov
