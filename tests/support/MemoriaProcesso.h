#pragma once

#include <functional>

// How much resident memory a piece of work adds at its peak: the work runs once in a child process of its own
// (fork), which reports the growth of its peak resident set over what it held when it began, in kilobytes. The
// work must not touch the parent's threads; whatever it raises ends the child, and the call returns -1.
long CrescimentoMemoriaKB(const std::function<void()>& Trabalho);
