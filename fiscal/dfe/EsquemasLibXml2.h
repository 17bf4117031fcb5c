#pragma once

#include <memory>
#include <string>

#include <libxml/xmlschemas.h>

// Compiled XSD schemas, kept for the whole process: the libxml2 side of the signing back-end's validation.
// A schema file is compiled once and the compiled form is shared by every validation of every thread (libxml2
// validates against a compiled schema without changing it; each validation has a context of its own). Before
// each use the files the schema was compiled from (the file and each one it includes or imports) are looked at
// on disk, and when one of them changed or was replaced (size, modification time or file identity differ), the
// schema is compiled again. Thread-safe; compilations run one at a time, so a version is compiled once.
//
// Returns the compiled schema, which stays valid while held even when the cache moves on; null with Erro set
// when the file cannot be compiled: "Erro: Schema inválido", or "Error: não foi possivel criar um contexto de
// validação para o Schema" when libxml2 cannot even start.
std::shared_ptr<xmlSchema> EsquemaCompilado(const std::string& Arquivo, std::string& Erro);
