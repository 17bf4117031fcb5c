// The speed of the document path on one realistic road CT-e: write, sign, validate, read and check, each as the
// median of many runs, side by side with the floors of the same work done by the libraries alone on the same
// bytes and key; then reading long lists of documents, the pipeline on eight threads, and the printed DACTE.
//
// Then the same writing and reading lines for a road MDF-e.
//
// Usage: talvi-bench --cte FILE --schema FILE --pfx FILE --senha PASSWORD [--mdfe FILE --schema-mdfe FILE]
// (scripts/bench gives them)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchDACTe.h"
#include "bench/BenchMDFe.h"
#include "bench/Medida.h"
#include "bench/Pisos.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/startup/Inicializacao.h"
#include "platform/rtl/Arquivos.h"

namespace {

struct TOpcoes {
    std::string cte, schema, pfx, senha, mdfe, schemaMDFe;
};

TOpcoes LerOpcoes(int argc, char** argv) {
    TOpcoes o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string nome = argv[i], valor = argv[i + 1];
        if (nome == "--cte") o.cte = valor;
        if (nome == "--schema") o.schema = valor;
        if (nome == "--pfx") o.pfx = valor;
        if (nome == "--senha") o.senha = valor;
        if (nome == "--mdfe") o.mdfe = valor;
        if (nome == "--schema-mdfe") o.schemaMDFe = valor;
    }
    if (o.cte.empty() || o.schema.empty() || o.pfx.empty()) {
        std::fprintf(stderr, "uso: talvi-bench --cte ARQUIVO --schema ARQUIVO --pfx ARQUIVO --senha SENHA\n");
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

std::string Escrever(cte::TCTe& CTe) {
    cte::TCTeW W(CTe);
    W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    W.GerarXml();
    return W.Gerador.ArquivoFormatoXML;
}

void Ler(const std::string& Xml) {
    cte::TCTe lido;
    cte::TCTeR R(lido);
    R.Leitor.Arquivo = Xml;
    R.LerXml();
}

// The fixture with Quantidade NF-e keys in its documents group.
std::string ComNFes(cte::TCTe CTe, int Quantidade) {
    cte::TInfNFeCollection& lista = CTe.infCTeNorm.infDoc.infNFe;
    lista.Clear();
    for (int i = 0; i < Quantidade; ++i) {
        const std::string numero = std::to_string(100000000 + i).substr(1);
        lista.New().chave = "3523031122233300018155001" + numero + "1000000010";
    }
    return Escrever(CTe);
}

}  // namespace

int main(int argc, char** argv) {
    const TOpcoes opcoes = LerOpcoes(argc, argv);
    InicializarSistemaFiscal();

    cte::TCTe modelo;
    {
        cte::TCTeR leitor(modelo);
        leitor.Leitor.Arquivo = LerArquivoBytes(opcoes.cte);
        leitor.LerXml();
    }
    TDFeSSL ssl;
    Configurar(ssl, opcoes);
    const std::string xml = Escrever(modelo);
    const std::string assinado = ssl.Assinar(xml, "CTe", "infCte");
    std::string msg;
    if (!ssl.Validar(assinado, opcoes.schema, msg))
        std::fprintf(stderr, "aviso: documento inválido: %s\n", msg.c_str());
    if (!ssl.VerificarAssinatura(assinado, msg, "infCte")) std::fprintf(stderr, "aviso: assinatura não confere\n");
    std::printf("CT-e rodoviário: %zu bytes sem assinatura, %zu assinado\n", xml.size(), assinado.size());

    TPisos pisos(assinado, opcoes.schema, opcoes.pfx, opcoes.senha);
    constexpr int vezes = 300;
    const double interpretar = Mediana([&] { pisos.Interpretar(); }, vezes);
    const double validarUmaVez = Mediana([&] { pisos.Validar(); }, vezes);
    const double canonicalizar = Mediana([&] { pisos.Canonicalizar(); }, vezes);
    const double serializar = Mediana([&] { pisos.Serializar(); }, vezes);
    const double rsa = Mediana([&] { pisos.AssinarRSA(); }, vezes);
    const double rsaVerificar = Mediana([&] { pisos.VerificarRSA(); }, vezes);
    const double pisoAssinar = interpretar + canonicalizar + rsa;
    const double pisoVerificar = interpretar + canonicalizar + rsaVerificar;

    const double escrever = Mediana([&] { Escrever(modelo); }, vezes);
    const double assinar = Mediana([&] { ssl.Assinar(xml, "CTe", "infCte"); }, vezes);
    const double validar = Mediana([&] { ssl.Validar(assinado, opcoes.schema, msg); }, vezes);
    const double ler = Mediana([&] { Ler(assinado); }, vezes);
    const double verificar = Mediana([&] { ssl.VerificarAssinatura(assinado, msg, "infCte"); }, vezes);
    const double caminho = Mediana(
        [&] {
            const std::string x = Escrever(modelo);
            ssl.Validar(ssl.Assinar(x, "CTe", "infCte"), opcoes.schema, msg);
        },
        vezes);
    const double verificarAssinar = Mediana(
        [&] {
            ssl.VerificarAssinatura(assinado, msg, "infCte");
            ssl.Assinar(xml, "CTe", "infCte");
        },
        vezes);
    const double pisoCaminho = serializar + pisoAssinar + validarUmaVez;

    ImprimirTabela(
        "Por documento (mediana de " + std::to_string(vezes) + " execuções)",
        {
            {"escrever", escrever, "serialização libxml2", serializar},
            {"assinar", assinar, "leitura + C14N + RSA-2048", pisoAssinar},
            {"validar", validar, "leitura + validação (schema compilado)", validarUmaVez},
            {"ler", ler, "leitura libxml2 (xmlReadMemory)", interpretar},
            {"verificar", verificar, "leitura + C14N + verificação RSA", pisoVerificar},
            {"escrever + assinar + validar", caminho, "soma dos pisos", pisoCaminho},
            {"verificar e depois assinar", verificarAssinar, "soma dos dois pisos", pisoVerificar + pisoAssinar},
        });
    ImprimirTabela("Pisos medidos na mesma execução", {
                                                          {"leitura libxml2 (xmlReadMemory)", interpretar, "", 0},
                                                          {"validação com schema compilado", validarUmaVez, "", 0},
                                                          {"C14N do documento", canonicalizar, "", 0},
                                                          {"serialização libxml2", serializar, "", 0},
                                                          {"assinatura RSA-2048 de 1 KB", rsa, "", 0},
                                                          {"verificação RSA-2048 de 1 KB", rsaVerificar, "", 0},
                                                      });
    std::printf("\nrazão do caminho (escrever + assinar + validar) para a soma dos pisos: %.2fx\n",
                caminho / pisoCaminho);

    const std::string mil = ComNFes(modelo, 1000), oitoMil = ComNFes(modelo, 8000);
    const double lerMil = Mediana([&] { Ler(mil); }, 15);
    const double lerOitoMil = Mediana([&] { Ler(oitoMil); }, 7);
    std::printf("\nleitura com 1000 infNFe: %.1f ms; com 8000: %.1f ms; razão %.2fx (linear: 8x)\n", lerMil / 1000,
                lerOitoMil / 1000, lerOitoMil / lerMil);

    // Each thread with its own facade and model, as a server would run one per request; medians of three runs.
    constexpr int porThread = 100;
    const auto lote = [&] {
        TDFeSSL proprio;
        Configurar(proprio, opcoes);
        cte::TCTe copia = modelo;
        std::string m;
        for (int i = 0; i < porThread; ++i)
            if (!proprio.Validar(proprio.Assinar(Escrever(copia), "CTe", "infCte"), opcoes.schema, m))
                std::fprintf(stderr, "erro na thread: %s\n", m.c_str());
    };
    const double umaThread = Mediana(lote, 3);
    const double oitoThreads = Mediana(
        [&] {
            std::vector<std::thread> threads;
            for (int t = 0; t < 8; ++t) threads.emplace_back(lote);
            for (std::thread& t : threads) t.join();
        },
        3);
    const unsigned nucleos = std::thread::hardware_concurrency();
    std::printf(
        "\ncaminho em 8 threads: %d documentos por thread; 1 thread %.1f ms, 8 threads %.1f ms; "
        "aceleração %.2fx com %u núcleos (mínimo esperado %.2fx)\n",
        porThread, umaThread / 1000, oitoThreads / 1000, 8 * umaThread / oitoThreads, nucleos,
        0.7 * std::min(8u, nucleos));

    MedirDACTe(modelo);
    if (!opcoes.mdfe.empty()) MedirMDFe(opcoes.mdfe, opcoes.schemaMDFe, opcoes.pfx, opcoes.senha);
    return 0;
}
