#pragma once

#include <gtest/gtest.h>

#include "game/frame/PlayerPrefsManager.h"
#include "platform/core/DebugLog.h"
#include "platform/store/Store.h"

namespace airport {

// A progress wrapper on an in-memory store, with the debug log's lines kept for reading.
class PrefsTest : public ::testing::Test {
protected:
  PrefsTest() { log.Attach(sink); }

  Store store;
  RecordingLogSink sink;
  DebugLog log;
  PlayerPrefsManager prefs{store, log};
};

}  // namespace airport
