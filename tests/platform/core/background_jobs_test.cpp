// Background lanes: jobs run one after another in the order posted, on the lane's thread or
// in frame steps, and a job that throws leaves the lane working.
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/Log.h"

namespace ct {
namespace {

TEST(BackgroundJobsTest, JobsRunInPostingOrderThreadedOrOneAFrameStep) {
    Log::SetEchoToStderr(false);
    for (const bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "thread" : "frame steps");
        BackgroundJobs lane(threaded);
        std::mutex mutex;
        std::vector<int> order;
        for (int i = 0; i < 5; ++i) {
            lane.Post([&, i] {
                if (i == 2) throw std::runtime_error("broken job");
                std::lock_guard lock(mutex);
                order.push_back(i);
            });
        }
        if (!threaded) {
            EXPECT_TRUE(order.empty());  // nothing runs until the frame gives it a step
            EXPECT_TRUE(lane.RunStep());
            EXPECT_EQ(order, std::vector<int>{0});
        }
        lane.Drain();
        EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4}));
        EXPECT_FALSE(lane.RunStep());
    }
}

}  // namespace
}  // namespace ct
