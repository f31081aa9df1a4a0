/*
 * Turns compressed picture jobs into pixels or an error, on one worker thread or, without threads,
 * inside the submitting call. Jobs pass from queue_ through run() to done_, where collect() picks
 * them up. mutex_ guards the queues, the counters and the cancel state, but is released during a
 * decode so that callers need not wait for it.
 */
#include "engine/net/picture_decoder.h"

#include <algorithm>

#include "engine/core/threads.h"

namespace ov {

PictureDecoder::Done PictureDecoder::run(Job job) {
  Done d;
  d.id = job.id;
  std::string why;
  const bool ok = job.codec && job.codec->decode(job.bytes, d.image, why);
  std::string().swap(job.bytes);  // the file goes before the pixels are handed on
  if (!job.codec) {
    d.error = "no picture decoder";
  } else if (!ok) {
    d.error = "bad picture: " + why;
  } else if (d.image.width != job.width || d.image.height != job.height ||
             d.image.rgba.size() !=
                 static_cast<size_t>(job.width) * static_cast<size_t>(job.height) * 4) {
    d.error = "bad picture: decoded size does not match its header";
  }
  if (!d.error.empty()) d.image = Image{};
  return d;
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Joined with mutex_ released, since the worker must take it again to see stop_ and return.
  if (thread_.joinable()) thread_.join();
}

void PictureDecoder::submit(Job job) {
  if (!kThreads) {
    Done d = run(std::move(job));
    std::lock_guard<std::mutex> lock(mutex_);
    ++pending_;
    done_.push_back(std::move(d));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++pending_;
    queue_.push_back(std::move(job));
  }
  // thread_ is touched outside mutex_, so submit must not run on two threads at once.
  if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
  wake_.notify_one();
}

void PictureDecoder::cancel(uint64_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (running_ == id && id != 0) {
    runningCancelled_ = true;
    return;
  }
  auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Job& j) { return j.id == id; });
  if (it == queue_.end()) {
    // Already decoded: its result says "dropped" when collected.
    for (Done& d : done_)
      if (d.id == id) {
        d.image = Image{};
        d.error = "dropped";
      }
    return;
  }
  queue_.erase(it);
  // pending_ stays as it is: collect() subtracts this entry like a decoded one.
  Done d;
  d.id = id;
  d.error = "dropped";
  done_.push_back(std::move(d));
}

void PictureDecoder::collect(std::vector<Done>& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ -= done_.size();
  for (Done& d : done_) out.push_back(std::move(d));
  done_.clear();
}

size_t PictureDecoder::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_;
}

void PictureDecoder::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    running_ = job.id;
    runningCancelled_ = false;
    lock.unlock();
    Done d = run(std::move(job));
    // Storing the result and clearing running_ under one lock means cancel() finds the job either
    // running or in done_, never in between.
    lock.lock();
    if (runningCancelled_) {
      d.image = Image{};
      d.error = "dropped";
    }
    running_ = 0;
    done_.push_back(std::move(d));
  }
}

}  // namespace ov
