/*
 * Moves a level from one group to the next and ends it with the success screen. It keeps no record
 * of the current group, so the order rests entirely on the callers.
 */
#include "game/steps/control1.h"

#include "engine/anim/animator.h"
#include "game/audio/sound_effect.h"
#include "game/common/moves.h"

namespace ov {

void Control1::describe(Describe<Control1>& d) {
  d.field("effFinish", &Control1::effFinish);
  d.field("ani", &Control1::ani);
  d.field("gr1", &Control1::gr1);
  d.field("gr2", &Control1::gr2);
  d.field("gr3", &Control1::gr3);
  d.field("gr4", &Control1::gr4);
  d.field("gr5", &Control1::gr5);
  d.method("NextGr2", &Control1::NextGr2);
  d.method("NextGr3", &Control1::NextGr3);
  d.method("NextGr4", &Control1::NextGr4);
  d.method("NextGr5", &Control1::NextGr5);
  d.method("SuccessScreen", &Control1::SuccessScreen);
}

void Control1::NextGr2() {
  // The pair is fixed, whatever is showing: calling NextGr4 while gr1 is up would act on gr3 and
  // gr4 and leave gr1 alone.
  switchGroup(gr1.get(), gr2.get());
}
void Control1::NextGr3() {
  switchGroup(gr2.get(), gr3.get());
}
void Control1::NextGr4() {
  switchGroup(gr3.get(), gr4.get());
}
void Control1::NextGr5() {
  switchGroup(gr4.get(), gr5.get());
}

void Control1::SuccessScreen() {
  // The three parts are guarded separately, so a missing one does not hold back the others.
  if (SoundEffect* s = SoundEffect::find(world())) s->PlayAudioFinishScreen();
  if (GameObject* e = effFinish.get()) e->setActive(true);
  if (Animator* a = ani.get()) a->setEnabled(true);
}

}  // namespace ov
