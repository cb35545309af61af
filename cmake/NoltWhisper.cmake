# The imported target for the whisper.cpp build that scripts/third-party/whisper.sh leaves in
# the cache:
#   Nolt::whisper  libwhisper, compiled against the ggml of the llama.cpp build and linked to
#                  that build's ggml libraries (Nolt::ggml), so one ggml serves both engines
# A release build without sanitizers, like the llama.cpp libraries; its interface is plain C.
include_guard(GLOBAL)
include(NoltLlama)

set(NOLT_WHISPER_DIR "${NOLT_THIRD_PARTY_DIR}/whisper.cpp-1.9.3" CACHE PATH "whisper.cpp 1.9.3 build")
if(NOT EXISTS "${NOLT_WHISPER_DIR}/.complete")
  message(FATAL_ERROR "whisper.cpp is not built in ${NOLT_WHISPER_DIR}: run scripts/install-deps.sh")
endif()

nolt_archive_import(Nolt::whisper "${NOLT_WHISPER_DIR}/lib/libwhisper.a")
set_target_properties(Nolt::whisper PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${NOLT_WHISPER_DIR}/include")
set_property(TARGET Nolt::whisper APPEND PROPERTY INTERFACE_LINK_LIBRARIES Nolt::ggml)
