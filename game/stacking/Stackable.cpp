#include "game/stacking/Stackable.h"

namespace airport {

void Stackable::Describe(TypeBuilder<Stackable>& t) {
  t.Field<&Stackable::StackableType>("StackableType");
  t.Field<&Stackable::Height>("Height");
  t.Field<&Stackable::Value>("Value");
  t.Value<&Stackable::LocalPos>("LocalPos");
}

}  // namespace airport
