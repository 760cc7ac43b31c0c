// Propagation through Results: ENGINE_TRY_ASSIGN and ENGINE_TRY return the first failure's
// message from the enclosing function and go on with the value otherwise.
#include "engine/io/Result.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::Error;
using engine::Result;
using engine::Status;

// Parse makes the value or the failure, Sum and Check hand a failure outwards through the macros,
// and the tests compare what comes out. The vector seen is shared by the calls of a chain and logs
// each text given to Parse, so its size shows how far the chain ran.
Result<int> Parse(const std::string& text, std::vector<std::string>& seen)
{
    // Logged before the check, so a rejected text counts too.
    seen.push_back(text);
    // Empty text needs its own test: find_first_not_of gives npos for it, and std::stoi would
    // throw.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    {
        return Error{"'" + text + "' is not a number"};
    }
    return std::stoi(text);
}

Result<int> Sum(const std::string& a, const std::string& b, std::vector<std::string>& seen)
{
    int x = 0;
    int y = 0;
    ENGINE_TRY_ASSIGN(x, Parse(a, seen));
    ENGINE_TRY_ASSIGN(y, Parse(b, seen));
    return x + y;
}

Status Check(const std::string& a, std::vector<std::string>& seen)
{
    // Drops the int; a failure crosses from Result<int> to Status with its message.
    ENGINE_TRY(Parse(a, seen));
    return {};
}

TEST(ResultPropagation, StopsAtTheFirstFailureWithItsMessage)
{
    struct Case
    {
        std::string a, b;
        bool ok;
        int sum;
        std::string message;
        std::size_t parsed;
    };
    // "x" fails at once, so seen holds 1 text; "2" with "" fails on the second call, so it holds
    // 2.
    for (const Case& c : {Case{"2", "40", true, 42, "", 2}, Case{"x", "40", false, 0, "'x' is not a number", 1},
                          Case{"2", "", false, 0, "'' is not a number", 2}})
    {
        std::vector<std::string> seen;
        Result<int> r = Sum(c.a, c.b, seen);
        ASSERT_EQ(r.Ok(), c.ok) << c.a << "+" << c.b;
        EXPECT_EQ(seen.size(), c.parsed) << "nothing after the failure is evaluated";
        if (c.ok)
        {
            EXPECT_EQ(r.Value(), c.sum);
        }
        else
        {
            EXPECT_EQ(r.ErrorMessage(), c.message);
        }
    }
}

TEST(ResultPropagation, AStatusCarriesTheFailureOrSucceeds)
{
    std::vector<std::string> seen;
    EXPECT_TRUE(Check("7", seen).Ok());
    Status bad = Check("seven", seen);
    ASSERT_FALSE(bad.Ok());
    EXPECT_EQ(bad.ErrorMessage(), "'seven' is not a number");
}

} // namespace
