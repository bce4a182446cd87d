#pragma once
#include "platform/storage/FieldVisitor.h"

// The stored state of one quest: progress so far and the current tier (1-based).
class QuestProgress {
  public:
    int Progress = 0;
    int Level = 1;

    void Visit(engine::FieldVisitor& v) {
        v("Progress", Progress);
        v("Level", Level);
    }
};
