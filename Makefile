# Every target does its own set-up first, so each works on a fresh machine.
SHELL := /bin/bash
BUILD_DIR ?= build/desktop
JOBS ?= $(shell nproc)

.PHONY: all setup web native build run test bench clean

all: build

setup:
	@bash scripts/setup.sh

web: setup
	npm run build -w apps/app

native: web
	cmake -S apps/desktop -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

build: native

run: build
	@bash scripts/run.sh $(BUILD_DIR)

test: build
	@bash scripts/test.sh $(BUILD_DIR)

bench: build
	@bash scripts/bench.sh $(BUILD_DIR)

clean:
	rm -rf build apps/app/dist
