# Every target does its own set-up first, so each works on a fresh machine.
SHELL := /bin/bash
BUILD_DIR ?= build/desktop
JOBS ?= $(shell nproc)
# The model gateway: one setting for the web build, the native policy and the
# tests that compare them. TEST_BUILD=ON also accepts a loopback http origin.
LLM_ORIGIN ?= $(shell node -p "require('./apps/app/build-settings.json').llmOrigin")
TEST_BUILD ?= OFF
export MORVANITH_LLM_ORIGIN := $(LLM_ORIGIN)
export MORVANITH_TEST_BUILD := $(if $(filter ON,$(TEST_BUILD)),1,0)

# Where make install puts the program: per user by default, PREFIX=/usr/local
# (with sudo) for everyone.
PREFIX ?= $(HOME)/.local

.PHONY: all setup web native build run test bench install uninstall package clean

all: build

setup:
	@bash scripts/setup.sh

web: setup
	npm run build -w apps/app

native: web
	cmake -S apps/desktop -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMORVANITH_LLM_ORIGIN='$(LLM_ORIGIN)' -DMORVANITH_TEST_BUILD=$(TEST_BUILD)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build: native

run: build
	@bash scripts/run.sh $(BUILD_DIR)

test: build
	@bash scripts/test.sh $(BUILD_DIR)

bench: build
	@bash scripts/bench.sh $(BUILD_DIR)

install: build
	@bash scripts/install.sh $(BUILD_DIR) $(PREFIX)

uninstall:
	@bash scripts/uninstall.sh $(PREFIX)

# A Debian package of the same files under /usr: $(BUILD_DIR)/morvanith_<version>_<arch>.deb
package: build
	@bash scripts/package.sh $(BUILD_DIR)

clean:
	rm -rf build apps/app/dist
