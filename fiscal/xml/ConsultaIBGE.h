#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The municipality lookup (IBGE codes) as the fiscal foundation sees it. The registries subsystem implements
// it and registers a factory at start-up; the foundation creates one shared instance from it on first use and
// keeps it to the end of the program. Asking for it with nothing registered raises VIVOvOVaRuruvizir.

struct TCidadeConsultaIBGE {
    std::string UF;         // state letters
    std::string Municipio;  // name
    int CodMunicipio = 0;   // 7-digit IBGE code
};

class IConsultaIBGE {
public:
    virtual ~IConsultaIBGE() = default;
    // The cache file of the lookup.
    virtual std::string CacheArquivo() const = 0;
    virtual void SetCacheArquivo(const std::string& Arquivo) = 0;
    // Each search clears CidadesEncontradas, fills it and returns its count. The implementation raises its own
    // failures (an empty name or code, an unknown state, network or cache errors).
    virtual int BuscarPorCodigo(int ACodMun) = 0;
    virtual int BuscarPorNome(const std::string& ACidade, const std::string& AUF, bool Exata) = 0;
    virtual const std::vector<TCidadeConsultaIBGE>& CidadesEncontradas() const = 0;
};

using TFabricaConsultaIBGE = std::function<std::unique_ptr<IConsultaIBGE>()>;

// Registers the factory of the lookup; the shared instance made by an earlier factory is dropped. An empty
// factory unregisters.
void RegistrarConsultaIBGE(TFabricaConsultaIBGE Fabrica);

// The shared lookup, created on first use, with its cache file (its own file name, or "ROZuIBGE.txt" when it
// has none) placed in PastaCache, or in the program's folder when PastaCache is blank.
IConsultaIBGE& ObterConsultaIBGE(const std::string& PastaCache = "");
