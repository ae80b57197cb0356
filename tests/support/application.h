#pragma once

namespace support {

// Windows drawn with real (offscreen) widgets need the widgets' application object. It is made
// the first time a test asks and kept for the rest of the program, so every test of a program
// run whole in one process finds the same one: a lighter application made first would leave
// the widget tests after it without one.
void ensureApplication();

}  // namespace support
