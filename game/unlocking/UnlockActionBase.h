#pragma once

#include "platform/core/Component.h"

namespace airport {

// What an unlock spot does to the rest of the airport when it opens or closes: a small component
// whose two operations the spot's designer-set action lists invoke (BeforeUnlockingActions,
// AfterUnlockingActions, AlreadyUnlockingActions). Both do nothing unless a kind overrides them.
//
// A new kind derives from this, overrides what it needs and declares both operations in its own
// Describe with DescribeActions, so that its scene entries can name them:
//
//   class GateOpener final : public UnlockActionBase {
//   public:
//     static constexpr const char* kTypeName = "GateOpener";
//     static void Describe(TypeBuilder<GateOpener>& t) {
//       DescribeActions(t);
//       t.Field<&GateOpener::m_Gate>("m_Gate");
//     }
//     void UnlockerOpenAction() override;
//     ...
//   };
//
// A scene may also name any kind through the base, "node/path#UnlockActionBase".
class UnlockActionBase : public Component {
public:
  static constexpr const char* kTypeName = "UnlockActionBase";
  static void Describe(TypeBuilder<UnlockActionBase>& t) { DescribeActions(t); }

  virtual void UnlockerOpenAction() {}
  virtual void UnlockerCloseAction() {}

protected:
  template <typename Kind>
  static void DescribeActions(TypeBuilder<Kind>& t) {
    t.template Operation<&Kind::UnlockerOpenAction>("UnlockerOpenAction");
    t.template Operation<&Kind::UnlockerCloseAction>("UnlockerCloseAction");
  }
};

class ClipPlayer;

// The plainest kind: the spot's clips only.
class UnlockActions final : public UnlockActionBase {
public:
  static constexpr const char* kTypeName = "UnlockActions";
  static void Describe(TypeBuilder<UnlockActions>& t);

  // "OpenUnlocker_anim" and "CloseUnlocker_anim" on _animation.
  void UnlockerOpenAction() override;
  void UnlockerCloseAction() override;

  // --- designer data ---
  ClipPlayer* _animation = nullptr;

private:
  static std::string CheckData(const UnlockActions& actions);
};

}  // namespace airport
