#pragma once

#include <cstddef>
#include <string>

// Data files built into the program (the services tables), found by name without regard to case.
struct TRecursoEmbutido {
    const char* Nome;
    const char* Dados;
    size_t Tamanho;
};
extern const TRecursoEmbutido RecursosEmbutidos[];  // ends with a row whose Nome is null

bool ExisteRecurso(const std::string& Nome);
// The bytes of the resource; raises VIVOvOVaRuruvizir "Recurso não encontrado: " + Nome when there is none.
std::string LerRecurso(const std::string& Nome);
