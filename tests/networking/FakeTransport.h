#pragma once
// A request transport for tests: keeps every job it is given; the test acts
// as the worker and finishes the jobs when and how it likes.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "networking/RequestTransport.h"
#include "networking/RestApi.h"

namespace Networking::Testing {

class FakeTransport : public RequestTransport {
public:
    void Start(std::unique_ptr<RestApi::RequestJob> job) override { jobs.push_back(std::move(job)); }

    // As a worker would: an envelope body that arrived (transfer code 0) or
    // a transfer failure (any other code).
    void Finish(size_t index, const std::string& body, int transferCode = 0)
    {
        const RestApi::RequestJob& job = *jobs.at(index);
        job.owner->FinishRequest(job, 4242, transferCode, body);
    }

    std::vector<std::unique_ptr<RestApi::RequestJob>> jobs;
};

// Collects the client's log lines.
class LogLines {
public:
    RestApi::LogWriter Writer()
    {
        return [this](const std::string& line) {
            std::lock_guard<std::mutex> guard(mutex_);
            lines_.push_back(line);
        };
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return lines_;
    }
    bool Contains(const std::string& text)
    {
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace Networking::Testing
