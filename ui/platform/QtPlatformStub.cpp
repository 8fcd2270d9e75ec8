// Placeholder so the library has a source until the real seams land.
