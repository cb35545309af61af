// The product's web pages that the app opens in the person's browser: the guide ("Nolt Help")
// and the support page ("Troubleshooting"), on the product's web site. Constants; any thread.
#pragma once

#include <string_view>

namespace nolt::NoltLinks {

inline constexpr std::string_view guide = "https://nolt.app/guide";
inline constexpr std::string_view support = "https://nolt.app/support";

}  // namespace nolt::NoltLinks
