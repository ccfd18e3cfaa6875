.PHONY: run test bench build setup

run:
	scripts/run

test:
	scripts/test

bench:
	scripts/bench

build:
	scripts/build

setup:
	scripts/setup
