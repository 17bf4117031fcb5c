// The speed of the document path on one realistic road CT-e and, when given, one NF-e: write, sign, validate,
// read and check, each as the median of many runs, side by side with the floors of the same work done by the
// libraries alone on the same bytes and key; then reading long lists of documents, the pipeline on eight
// threads, and the printed documents.
//
// Then the NF-e list's path and lot loading, and the same document path for a road MDF-e.
//
// Usage: talvi-bench --cte FILE --schema FILE [--nfe FILE --schema-nfe FILE] --pfx FILE --senha PASSWORD
//        [--mdfe FILE --schema-mdfe FILE] [--damdfe FILE]
// (scripts/bench gives them)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchDACTe.h"
#include "bench/BenchDAMDFe.h"
#include "bench/BenchEntradas.h"
#include "bench/BenchLocalidades.h"
#include "bench/BenchNFe.h"
#include "bench/Medida.h"
#include "bench/Pisos.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/startup/Inicializacao.h"
#include "platform/rtl/Arquivos.h"

namespace {

struct TOpcoes {
    std::string cte, schema, nfe, schemaNFe, pfx, senha, mdfe, schemaMDFe, damdfe;
};

TOpcoes LerOpcoes(int argc, char** argv) {
    TOpcoes o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string nome = argv[i], valor = argv[i + 1];
        if (nome == "--cte") o.cte = valor;
        if (nome == "--schema") o.schema = valor;
        if (nome == "--nfe") o.nfe = valor;
        if (nome == "--schema-nfe") o.schemaNFe = valor;
        if (nome == "--pfx") o.pfx = valor;
        if (nome == "--senha") o.senha = valor;
        if (nome == "--mdfe") o.mdfe = valor;
        if (nome == "--schema-mdfe") o.schemaMDFe = valor;
        if (nome == "--damdfe") o.damdfe = valor;
    }
    if (o.cte.empty() || o.schema.empty() || o.pfx.empty() || o.nfe.empty() != o.schemaNFe.empty()) {
        std::fprintf(stderr,
                     "uso: talvi-bench --cte ARQUIVO --schema ARQUIVO [--nfe ARQUIVO --schema-nfe ARQUIVO] "
                     "--pfx ARQUIVO --senha SENHA [--mdfe ARQUIVO --schema-mdfe ARQUIVO] [--damdfe ARQUIVO]\n");
        std::exit(2);
    }
    return o;
}

void Configurar(TDFeSSL& SSL, const TOpcoes& O) {
    SSL.SetSSLCryptLib(cryOpenSSL);
    SSL.SetSSLXmlSignLib(xsLibXml2);
    SSL.SetArquivoPFX(O.pfx);
    SSL.SetSenha(O.senha);
}

template <class Escritor, class Documento>
std::string Escrever(Documento& D) {
    Escritor W(D);
    W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    W.GerarXml();
    return W.Gerador.ArquivoFormatoXML;
}

template <class Leitor, class Documento>
void Ler(const std::string& Xml, Documento& D) {
    Leitor R(D);
    R.Leitor.Arquivo = Xml;
    R.LerXml();
}

// The document of one stack as the bench drives it: its model written, its texts read, what its signature covers.
struct TPilha {
    std::string Nome;
    std::string Elemento, Grupo;  // the signed element and the group its signature covers
    std::string Esquema;
    std::function<std::string()> Escrever;  // the model as text, unsigned
    std::function<void(const std::string&)> Ler;
};

// Preparar turns the model read from Arquivo into the document as it stands before signing.
template <class Documento, class Escritor, class Leitor>
TPilha Pilha(const std::string& Nome, const std::string& Elemento, const std::string& Grupo, const std::string& Arquivo,
             const std::string& Esquema, const std::function<void(Documento&)>& Preparar = {}) {
    auto modelo = std::make_shared<Documento>();
    Ler<Leitor>(LerArquivoBytes(Arquivo), *modelo);
    if (Preparar) Preparar(*modelo);
    return {Nome,
            Elemento,
            Grupo,
            Esquema,
            [modelo] { return Escrever<Escritor>(*modelo); },
            [](const std::string& Xml) {
                Documento lido;
                Ler<Leitor>(Xml, lido);
            }};
}

// The CT-e fixture with Quantidade NF-e keys in its documents group.
std::string ComNFes(cte::TCTe CTe, int Quantidade) {
    cte::TInfNFeCollection& lista = CTe.infCTeNorm.infDoc.infNFe;
    lista.Clear();
    for (int i = 0; i < Quantidade; ++i) {
        const std::string numero = std::to_string(100000000 + i).substr(1);
        lista.New().chave = "3523031122233300018155001" + numero + "1000000010";
    }
    return Escrever<cte::TCTeW>(CTe);
}

// Write, sign, validate, read and verify one document of the stack, and the path through them, each beside the
// floors of the same work done by the libraries alone on the same bytes and key, in the same interleaved rounds.
void MedirPilha(const TPilha& P, const TOpcoes& Opcoes) {
    TDFeSSL ssl;
    Configurar(ssl, Opcoes);
    const std::string xml = P.Escrever();
    const std::string assinado = ssl.Assinar(xml, P.Elemento, P.Grupo);
    std::string msg;
    if (!ssl.Validar(assinado, P.Esquema, msg))
        std::fprintf(stderr, "aviso: %s inválido: %s\n", P.Nome.c_str(), msg.c_str());
    if (!ssl.VerificarAssinatura(assinado, msg, P.Grupo))
        std::fprintf(stderr, "aviso: assinatura do %s não confere\n", P.Nome.c_str());
    std::printf("\n%s: %zu bytes sem assinatura, %zu assinado\n", P.Nome.c_str(), xml.size(), assinado.size());

    TPisos pisos(assinado, P.Esquema, Opcoes.pfx, Opcoes.senha);
    constexpr int vezes = 300;
    enum {
        Interpretar,
        ValidarUmaVez,
        Canonicalizar,
        Serializar,
        RSA,
        RSAVerificar,
        Escrita,
        Assinatura,
        Validacao,
        Leitura,
        Verificacao,
        Caminho,
        VerificarAssinar
    };
    const std::vector<double> m =
        MedianasIntercaladas({
                                 [&] { pisos.Interpretar(); },
                                 [&] { pisos.Validar(); },
                                 [&] { pisos.Canonicalizar(); },
                                 [&] { pisos.Serializar(); },
                                 [&] { pisos.AssinarRSA(); },
                                 [&] { pisos.VerificarRSA(); },
                                 [&] { P.Escrever(); },
                                 [&] { ssl.Assinar(xml, P.Elemento, P.Grupo); },
                                 [&] { ssl.Validar(assinado, P.Esquema, msg); },
                                 [&] { P.Ler(assinado); },
                                 [&] { ssl.VerificarAssinatura(assinado, msg, P.Grupo); },
                                 [&] { ssl.Validar(ssl.Assinar(P.Escrever(), P.Elemento, P.Grupo), P.Esquema, msg); },
                                 [&] {
                                     ssl.VerificarAssinatura(assinado, msg, P.Grupo);
                                     ssl.Assinar(xml, P.Elemento, P.Grupo);
                                 },
                             },
                             vezes);
    const double pisoAssinar = m[Interpretar] + m[Canonicalizar] + m[RSA];
    const double pisoVerificar = m[Interpretar] + m[Canonicalizar] + m[RSAVerificar];
    const double pisoCaminho = m[Serializar] + pisoAssinar + m[ValidarUmaVez];

    ImprimirTabela(
        P.Nome + ", por documento (mediana de " + std::to_string(vezes) + " rodadas intercaladas com os pisos)",
        {
            {"escrever", m[Escrita], "serialização libxml2", m[Serializar]},
            {"assinar", m[Assinatura], "leitura + C14N + RSA-2048", pisoAssinar},
            {"validar", m[Validacao], "leitura + validação (schema compilado)", m[ValidarUmaVez]},
            {"ler", m[Leitura], "leitura libxml2 (xmlReadMemory)", m[Interpretar]},
            {"verificar", m[Verificacao], "leitura + C14N + verificação RSA", pisoVerificar},
            {"escrever + assinar + validar", m[Caminho], "soma dos pisos", pisoCaminho},
            {"verificar e depois assinar", m[VerificarAssinar], "soma dos dois pisos", pisoVerificar + pisoAssinar},
        });
    ImprimirTabela(P.Nome + ", pisos medidos na mesma execução",
                   {
                       {"leitura libxml2 (xmlReadMemory)", m[Interpretar], "", 0},
                       {"validação com schema compilado", m[ValidarUmaVez], "", 0},
                       {"C14N do documento", m[Canonicalizar], "", 0},
                       {"serialização libxml2", m[Serializar], "", 0},
                       {"assinatura RSA-2048 de 1 KB", m[RSA], "", 0},
                       {"verificação RSA-2048 de 1 KB", m[RSAVerificar], "", 0},
                   });
    std::printf("\n%s: razão do caminho (escrever + assinar + validar) para a soma dos pisos: %.2fx\n", P.Nome.c_str(),
                m[Caminho] / pisoCaminho);
}

}  // namespace

int main(int argc, char** argv) {
    const TOpcoes opcoes = LerOpcoes(argc, argv);
    InicializarSistemaFiscal();
    ImprimirCargaMedia();
    // First, while the bench holds little: each case's memory is measured in a child of this process.
    if (!opcoes.nfe.empty()) {
        const std::filesystem::path pasta = std::filesystem::temp_directory_path() / "talvi-bench-entradas";
        std::filesystem::create_directories(pasta);
        MedirEntradasGrandes(opcoes.nfe, opcoes.cte, pasta.string());
        MedirListaNFe(opcoes.nfe, opcoes.schemaNFe, opcoes.pfx, opcoes.senha, pasta.string());
        std::filesystem::remove_all(pasta);
    }

    MedirPilha(Pilha<cte::TCTe, cte::TCTeW, cte::TCTeR>("CT-e rodoviário", "CTe", "infCte", opcoes.cte, opcoes.schema),
               opcoes);
    if (!opcoes.nfe.empty())
        MedirPilha(Pilha<nfe::TNFe, nfe::TNFeW, nfe::TNFeR>("NF-e", "NFe", "infNFe", opcoes.nfe, opcoes.schemaNFe),
                   opcoes);

    cte::TCTe modelo;
    Ler<cte::TCTeR>(LerArquivoBytes(opcoes.cte), modelo);
    const std::string mil = ComNFes(modelo, 1000), oitoMil = ComNFes(modelo, 8000);
    const std::vector<double> leituras =
        MedianasIntercaladas({[&] {
                                  cte::TCTe lido;
                                  Ler<cte::TCTeR>(mil, lido);
                              },
                              [&] {
                                  cte::TCTe lido;
                                  Ler<cte::TCTeR>(oitoMil, lido);
                              },
                              [&] { InterpretarLibXml2(mil); }, [&] { InterpretarLibXml2(oitoMil); }},
                             9);
    std::printf(
        "\nleitura com 1000 infNFe: %.1f ms; com 8000: %.1f ms; razão %.2fx (linear: 8x)\n"
        "libxml2 sozinha (xmlReadMemory) nos mesmos textos: %.1f ms e %.1f ms, razão %.2fx; a leitura custa %.2fx "
        "e %.2fx a da libxml2\n",
        leituras[0] / 1000, leituras[1] / 1000, leituras[1] / leituras[0], leituras[2] / 1000, leituras[3] / 1000,
        leituras[3] / leituras[2], leituras[0] / leituras[2], leituras[1] / leituras[3]);

    // Each thread with its own facade and model, as a server would run one per request; medians of three runs.
    constexpr int porThread = 100;
    const auto lote = [&] {
        TDFeSSL proprio;
        Configurar(proprio, opcoes);
        cte::TCTe copia = modelo;
        std::string m;
        for (int i = 0; i < porThread; ++i)
            if (!proprio.Validar(proprio.Assinar(Escrever<cte::TCTeW>(copia), "CTe", "infCte"), opcoes.schema, m))
                std::fprintf(stderr, "erro na thread: %s\n", m.c_str());
    };
    const auto oito = [&] {
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) threads.emplace_back(lote);
        for (std::thread& t : threads) t.join();
    };
    const std::vector<double> lotes = MedianasIntercaladas({lote, oito}, 3);
    const double cpuUma = TempoCPU(lote) / porThread, cpuOito = TempoCPU(oito) / (8 * porThread);
    const unsigned nucleos = std::thread::hardware_concurrency();
    std::printf(
        "\ncaminho em 8 threads: %d documentos por thread; 1 thread %.1f ms, 8 threads %.1f ms; "
        "aceleração %.2fx com %u núcleos (mínimo esperado %.2fx); tempo de CPU por documento: %.0f µs em 1 "
        "thread, %.0f µs em 8\n",
        porThread, lotes[0] / 1000, lotes[1] / 1000, 8 * lotes[0] / lotes[1], nucleos, 0.7 * std::min(8u, nucleos),
        cpuUma, cpuOito);

    MedirDACTe(modelo);
    if (!opcoes.damdfe.empty()) MedirDAMDFe(opcoes.damdfe, opcoes.mdfe);
    if (!opcoes.mdfe.empty())
        // The fixture is an authorized manifest: without its protocol and signature it is the manifest to sign.
        MedirPilha(Pilha<mdfe::TMDFe, mdfe::TMDFeW, mdfe::TMDFeR>("MDF-e rodoviário", "MDFe", "infMDFe", opcoes.mdfe,
                                                                  opcoes.schemaMDFe,
                                                                  [](mdfe::TMDFe& M) {
                                                                      M.procMDFe.nProt.clear();
                                                                      M.signature.Clear();
                                                                  }),
                   opcoes);
    {
        const std::filesystem::path pasta = std::filesystem::temp_directory_path() / "talvi-bench-localidades";
        std::filesystem::create_directories(pasta);
        MedirLocalidades(pasta.string());
        std::filesystem::remove_all(pasta);
    }
    return 0;
}
