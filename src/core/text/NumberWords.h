// A count written out in English words, as a sentence states a small number ("an eight-second
// test"): "eight", "ten", "twenty-one", and the indefinite article that goes before it as it is
// spoken ("an eight", "a ten", "a one"). English only, as every text of the app. Pure; any
// thread.
#pragma once

#include <string>

namespace nolt::NumberWords {

// The words of `count` from 0 to 99 ("zero", "eight", "forty-two"); any other count in decimal
// digits ("100", "-3").
std::string words(int count);

// words(count) after "a" or "an", chosen by its sound: "an eight", "an eleven", "an eighty-one",
// "a ten", "a one", and for a count in digits by its reading ("an 800", "an 11000", "a 100");
// "An"/"A" when the words start a sentence.
std::string withArticle(int count, bool startsSentence = false);

}  // namespace nolt::NumberWords
