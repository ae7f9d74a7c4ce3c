// Scene registration lives beside this file.
