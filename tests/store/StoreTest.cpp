/*
 * Checks the store's behaviour in memory, with no file behind it: typed reads, replacement of
 * values, and the count of changes since the last flush. A value is visible only through the
 * getter of its own kind, and the other getters return the caller's default. Flush succeeds
 * without a file and resets the count, which the later tests use to tell a real change from a
 * repeated write.
 */
#include "platform/store/Store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace airport {
namespace {

// What each getter returns for a key that holds one value of one kind.
struct KindCase {
  const char* name;
  StoreValue value;
};

class StoreKinds : public ::testing::TestWithParam<KindCase> {};

// The variant holds one alternative, so exactly one of the three setters runs.
void Set(Store& store, std::string_view key, const StoreValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) store.SetInt(key, *number);
  if (const auto* real = std::get_if<float>(&value)) store.SetFloat(key, *real);
  if (const auto* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

TEST_P(StoreKinds, ReadsBackItsOwnKindAndDefaultsForTheOthers) {
  const StoreValue& value = GetParam().value;
  Store store;
  Set(store, "key", value);

  EXPECT_TRUE(store.HasKey("key"));
  const bool isInt = std::holds_alternative<std::int32_t>(value);
  const bool isFloat = std::holds_alternative<float>(value);
  EXPECT_EQ(store.GetInt("key", -7), isInt ? std::get<std::int32_t>(value) : -7);
  EXPECT_EQ(store.GetFloat("key", -7.5f), isFloat ? std::get<float>(value) : -7.5f);
  // The conditional evaluates only the branch it picks, so std::get<std::string> isn't reached for
  // an int or float, where it would throw.
  EXPECT_EQ(store.GetString("key", "none"), isInt || isFloat ? "none" : std::get<std::string>(value));
}

INSTANTIATE_TEST_SUITE_P(, StoreKinds,
                         ::testing::Values(KindCase{"Int", std::int32_t{42}},
                                           KindCase{"Float", 2.5f},
                                           KindCase{"String", std::string("gate")},
                                           KindCase{"EmptyString", std::string()}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Store, MissingKeyReadsAsDefaults) {
  Store store;
  EXPECT_FALSE(store.HasKey("nothing"));
  EXPECT_EQ(store.GetInt("nothing", 3), 3);
  EXPECT_EQ(store.GetFloat("nothing", 3.5f), 3.5f);
  EXPECT_EQ(store.GetString("nothing", "default"), "default");
}

TEST(Store, SettingAnotherKindReplacesTheValue) {
  Store store;
  store.SetString("key", "text");
  store.SetInt("key", 5);
  EXPECT_EQ(store.GetString("key", "none"), "none");
  EXPECT_EQ(store.GetInt("key", 0), 5);
  store.SetFloat("key", 1.5f);
  EXPECT_EQ(store.GetInt("key", 0), 0);
  EXPECT_EQ(store.GetFloat("key", 0.0f), 1.5f);
}

TEST(Store, RemembersEachChangedKeyOnceUntilFlushed) {
  Store store;
  store.SetInt("a", 1);
  // The second write to "a" changes the value but not the count: three keys, not four writes.
  store.SetInt("a", 2);
  store.SetFloat("b", 1.0f);
  store.SetString("c", "x");
  EXPECT_EQ(store.DirtyCount(), 3u);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.DirtyCount(), 0u);
  EXPECT_EQ(store.GetInt("a", 0), 2);
}

TEST(Store, WritingTheHeldValueAgainIsNoChange) {
  // NaN is never equal to itself, so a plain == would count each repeated write as a change.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Store store;
  store.SetInt("int", 1);
  store.SetFloat("float", nan);
  store.SetString("string", "x");
  ASSERT_TRUE(store.Flush());

  store.SetInt("int", 1);
  store.SetFloat("float", nan);
  store.SetString("string", "x");
  EXPECT_EQ(store.DirtyCount(), 0u);

  store.SetFloat("int", 1.0f);   // same number, other kind
  store.SetFloat("zero", 0.0f);  // new key
  ASSERT_TRUE(store.Flush());
  // Here == would err the other way: 0.0f == -0.0f holds, though their sign bits differ.
  store.SetFloat("zero", -0.0f);  // a different float
  EXPECT_EQ(store.DirtyCount(), 1u);
}

}  // namespace
}  // namespace airport
