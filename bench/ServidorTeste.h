#pragma once

#include <string>

// The tests' throwaway MariaDB server (scripts/mariadb-server) under the build folder, started and stopped by the
// benchmarks that work on a database: its folder must be free (no test run meanwhile). A failure ends the program.
void ServidorTeste(const std::string& Acao);  // "start" or "stop"
