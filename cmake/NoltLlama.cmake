# Imported targets for the llama.cpp build that scripts/third-party/llama.sh leaves in the cache:
#   Nolt::ggml   ggml's static libraries (the gguf API, the CPU back end), with OpenMP
#   Nolt::llama  libllama on top of it
# The libraries are release builds without sanitizers; they link into both presets because
# their interface is plain C and no standard-library container crosses it.
include_guard(GLOBAL)

set(NOLT_LLAMA_DIR "${NOLT_THIRD_PARTY_DIR}/llama.cpp-v0.4.0" CACHE PATH "llama.cpp v0.4.0 build")
if(NOT EXISTS "${NOLT_LLAMA_DIR}/.complete")
  message(FATAL_ERROR "llama.cpp is not built in ${NOLT_LLAMA_DIR}: run scripts/install-deps.sh")
endif()

find_package(OpenMP REQUIRED COMPONENTS C CXX)

set(NOLT_LLAMA_MODELS_DIR "${NOLT_LLAMA_DIR}/models" CACHE INTERNAL "The vocabulary-only GGUF files of the tree")
set(NOLT_LLAMA_BENCH "${NOLT_LLAMA_DIR}/bin/llama-bench" CACHE INTERNAL "llama-bench of the same tree")
set(NOLT_LLAMA_SERVER "${NOLT_LLAMA_DIR}/bin/llama-server" CACHE INTERNAL "llama-server of the same tree")

# The pinned archives hold position-dependent code, which a shared library cannot take in: over
# the shared product libraries (NOLT_SHARED_PRODUCT) only the programs link them, each program
# one copy, and export what the libraries call.
function(nolt_archive_import name path)
  if(NOLT_SHARED_PRODUCT)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES
      "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${path}>")
  else()
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${path}")
  endif()
endfunction()

function(nolt_llama_import name file)
  nolt_archive_import(${name} "${NOLT_LLAMA_DIR}/lib/${file}")
endfunction()

nolt_llama_import(Nolt::ggml-base libggml-base.a)
nolt_llama_import(Nolt::ggml-cpu libggml-cpu.a)
nolt_llama_import(Nolt::ggml-registry libggml.a)
nolt_llama_import(Nolt::llama libllama.a)

# ggml's registry calls into the CPU back end, which calls into the base library.
set_target_properties(Nolt::ggml-base PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${NOLT_LLAMA_DIR}/include")
set_property(TARGET Nolt::ggml-base APPEND PROPERTY INTERFACE_LINK_LIBRARIES
  OpenMP::OpenMP_CXX OpenMP::OpenMP_C Threads::Threads m ${CMAKE_DL_LIBS})
set_property(TARGET Nolt::ggml-cpu APPEND PROPERTY INTERFACE_LINK_LIBRARIES Nolt::ggml-base)
set_property(TARGET Nolt::ggml-registry APPEND PROPERTY INTERFACE_LINK_LIBRARIES Nolt::ggml-cpu Nolt::ggml-base)

add_library(Nolt::ggml INTERFACE IMPORTED GLOBAL)
set_target_properties(Nolt::ggml PROPERTIES INTERFACE_LINK_LIBRARIES Nolt::ggml-registry)
set_property(TARGET Nolt::llama APPEND PROPERTY INTERFACE_LINK_LIBRARIES Nolt::ggml)
