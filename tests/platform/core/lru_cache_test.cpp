#include "platform/core/LruCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ct {

TEST(LruCacheTest, ForgetsTheLeastRecentlyUsedAndReportsEveryEviction) {
    std::vector<int> evicted;
    {
        LruCache<std::string, int> cache(2, [&](int& v) { evicted.push_back(v); });
        cache.Insert("a", 1);
        cache.Insert("b", 2);
        ASSERT_NE(cache.Find("a"), nullptr);  // "a" is now the most recent
        cache.Insert("c", 3);                 // so "b" goes
        EXPECT_EQ(cache.Find("b"), nullptr);
        EXPECT_EQ(*cache.Find("a"), 1);
        cache.Insert("a", 10);  // replacing frees the old value
        EXPECT_EQ(*cache.Find("a"), 10);
        EXPECT_EQ(cache.Size(), 2u);
    }
    // The destructor frees what is left.
    EXPECT_EQ(evicted, (std::vector<int>{2, 1, 10, 3}));
}

}  // namespace ct
