// What a meeting's own AI features beside its notes (questions about it, model comparison)
// work through: the main loop and its clock, the store, the AI service, and the app model
// whose slots, budget check and usage records they share with processing. A plain value of
// references; everything in it must outlive the features.
#pragma once

#include "app/pipeline/AppModel.h"

namespace nolt {

struct MeetingAIFeatureServices {
    MainLoop& loop;
    MeetingStore& store;
    MeetingAIService& ai;
    AppModel& model;
};

}  // namespace nolt
