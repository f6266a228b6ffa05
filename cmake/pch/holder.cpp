// Only carries the precompiled headers that the libraries, tests and tools reuse.
