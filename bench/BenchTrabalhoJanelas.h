#pragma once

#include <string>

// Work the windows do that grows with its input, at two sizes each, so that growth shows: a registry page of many
// lines read against the 5,571 municipalities of the city table (the table indexed, then the page read), and the
// month-end copy of a period's CT-e out of a folder holding a hundred files for each of them, the SINTEGRA
// window's NF-e imports reading a file of many NF-e, and the CT-e windows reading a file of many copies of the
// processed CT-e ArquivoCTe, of which they take the first. Each case runs once in a process of its own and prints
// its time and the process's peak memory. Pasta is an empty scratch folder.
void MedirTrabalhoJanelas(const std::string& PaginaEstado, const std::string& ArquivoCTe, const std::string& Pasta);
