# For engine-testing frameworks, which build an engine with "make EXE=NAME" in its folder: builds the engine
# through CMake (Release, the portable build) and copies it to $(EXE). CXX=... on the command line or in the
# environment picks the compiler; CMAKE_ARGS adds configure arguments; BUILD is the CMake build folder.
EXE ?= orlem
BUILD ?= build-make
JOBS ?= $(or $(ORLEM_JOBS),2)

ifneq ($(filter command line environment,$(origin CXX)),)
CMAKE_ARGS += -DCMAKE_CXX_COMPILER=$(CXX)
endif

.PHONY: all
all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target orlem
	cp $(BUILD)/orlem $(EXE)
