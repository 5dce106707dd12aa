#!/usr/bin/env bash
# Placeholder until the fuzz target lands.
echo "fuzzing: not set up yet"
