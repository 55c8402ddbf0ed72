#!/usr/bin/env python3
"""The layer check on small trees made for each case: what it lets pass and what it stops."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_layers  # noqa: E402

LAYERS = [["low"], ["mid/a", "mid/b"], ["top"]]


def make_tree(root, files):
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as handle:
            handle.write("#pragma once\n#include <vector>\n")
            for target in includes:
                handle.write(f'#include "{target}"\n')


def faults_of(files, leans_on=frozenset()):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files)
        return check_layers.check(root, LAYERS, set(leans_on))


class LayerCheck(unittest.TestCase):
    def test_includes_downward_and_within_a_folder_pass(self):
        files = {
            "low/clock.h": [],
            "low/clock.cpp": ["low/clock.h"],
            "mid/a/parts/wheel.h": ["low/clock.h"],  # a folder inside a listed one belongs to it
            "mid/a/car.cpp": ["mid/a/parts/wheel.h", "wheel_local.h"],
            "mid/a/wheel_local.h": [],
            "top/app.cpp": ["mid/a/car.h", "mid/b/boat.h", "low/clock.h", "not/in/the/tree.h"],
            "mid/a/car.h": [],
            "mid/b/boat.h": [],
        }
        self.assertEqual(faults_of(files), [])

    def test_wrong_ways_are_each_named(self):
        cases = [
            ("upward", {"low/clock.h": ["top/app.h"], "top/app.h": []}, "a layer above"),
            ("sideways", {"mid/a/car.h": ["mid/b/boat.h"], "mid/b/boat.h": []}, "share a layer"),
            ("outside the table", {"elsewhere/x.h": []}, "in no layer of the table"),
        ]
        for name, files, words in cases:
            with self.subTest(name):
                faults = faults_of(files)
                self.assertTrue(any(words in fault for fault in faults), faults)

    def test_a_lean_allowed_by_the_table_passes_one_way_only(self):
        files = {"mid/a/car.h": ["mid/b/boat.h"], "mid/b/boat.h": []}
        self.assertEqual(faults_of(files, {("mid/a", "mid/b")}), [])
        files = {"mid/a/car.h": [], "mid/b/boat.h": ["mid/a/car.h"]}
        self.assertNotEqual(faults_of(files, {("mid/a", "mid/b")}), [])

    def test_rings_of_folders_and_of_units_are_found(self):
        # A header and its source are one unit: a.cpp -> b.h and b.cpp -> a.h is a ring.
        units = {"low/a.h": [], "low/a.cpp": ["low/b.h"], "low/b.h": [], "low/b.cpp": ["low/a.h"]}
        self.assertIn("files in a ring: low/a, low/b", faults_of(units))
        leaning = {("mid/a", "mid/b"), ("mid/b", "mid/a")}
        folders = {"mid/a/x.h": ["mid/b/y.h"], "mid/b/y.h": [], "mid/b/z.cpp": ["mid/a/w.h"], "mid/a/w.h": []}
        self.assertIn("folders in a ring: mid/a -> mid/b", faults_of(folders, leaning))


if __name__ == "__main__":
    unittest.main()
