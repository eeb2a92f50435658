// The resource library's globals, defined in the order they must be built.
