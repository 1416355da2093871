// Stand-in source for a subsystem folder that has no code yet.
