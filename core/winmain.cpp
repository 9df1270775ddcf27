// The program's entry is called by the platform's process entry.
