#include "app/backoffice/fimdemes/ArquivosFimDeMes.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <unordered_map>

#include <QDir>
#include <QString>

#include "app/backoffice/comum/TextoRetaguarda.h"
#include "app/base/ListasArquivos.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace fs = std::filesystem;

namespace {

bool MesmoNome(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

bool SoDigitos(const std::string& Texto, size_t Tamanho) {
    return Texto.size() == Tamanho &&
           std::all_of(Texto.begin(), Texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number that stays one file name: no delimiter, no "..", no control character.
bool NumeroSeguro(const std::string& Numero) {
    if (Numero.empty() || Numero.find("..") != std::string::npos) return false;
    return std::none_of(Numero.begin(), Numero.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

// The file the document leaves in its folder, or empty when it has none or its key or number could name
// another place.
std::string NomeProcurado(const TDocumentoFimDeMes& Documento, TCapturaFimDeMes Captura, const char* Sufixo) {
    if (Captura == TCapturaFimDeMes::Xml) return SoDigitos(Documento.Chave, 44) ? Documento.Chave + Sufixo : "";
    return NumeroSeguro(Documento.Numero) ? Documento.Numero + ".PDF" : "";
}

struct TTipoDocumento {
    const char* Pasta;      // the folder below the company's, letter case ignored
    const char* SufixoXml;  // after the key
    const char* PrefixoPdf;
};
constexpr TTipoDocumento Cte{"CTE", "-cte.XML", "CTE-"};
constexpr TTipoDocumento Mdfe{"mdfe", "-mdfe.XML", "Mdfe-"};

// The month folder with the other eleven: each made when no folder of its name (letter case ignored) is there.
std::string PrepararPastas(const std::string& Empresa, const std::string& Ano, const std::string& Mes) {
    std::error_code ignorado;
    fs::create_directories(Empresa, ignorado);
    const std::string ano = PastaNaPasta(Empresa, Ano);
    fs::create_directory(ano, ignorado);
    std::string pastaMes;
    for (const std::string& nome : MesesFimDeMes()) {
        const std::string pasta = PastaNaPasta(ano, nome);
        fs::create_directory(pasta, ignorado);
        if (MesmoNome(Q(nome), Q(Mes))) pastaMes = pasta;
    }
    return pastaMes;
}

// Walks Pasta's files in the order AddFilesToList gives them: the folder's own in name order (letter case ignored),
// then, with Recursivo, each sub-folder's in turn, in name order, without entering symbolic links.
void PercorrerArquivos(const std::string& Pasta, bool Recursivo,
                       const std::function<void(const std::string& Pasta, const QString& Nome)>& Visitar) {
    const std::string pasta = CaminhoComBarra(Pasta);
    const QStringList nomes =
        QDir(Q(pasta)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& nome : nomes) Visitar(pasta, nome);
    if (!Recursivo) return;
    std::vector<std::string> subpastas;
    ListaPastas(pasta, subpastas);
    std::sort(subpastas.begin(), subpastas.end());
    for (const std::string& sub : subpastas) {
        std::error_code erro;
        if (sub == "." || sub == ".." || fs::is_symlink(pasta + sub, erro)) continue;
        PercorrerArquivos(pasta + sub, true, Visitar);
    }
}

std::string ChaveDoNome(const QString& Nome) { return Nome.toCaseFolded().toStdString(); }

// A document folder listed once for a whole copy, however many documents it holds: its own files by name, and the
// files of each name (letter case ignored) in the whole tree, in AddFilesToList's order.
class TIndicePasta {
public:
    explicit TIndicePasta(const std::string& Pasta) : pasta_(CaminhoComBarra(Pasta)) {
        PercorrerArquivos(pasta_, true, [this](const std::string& Onde, const QString& Nome) {
            const std::string chave = ChaveDoNome(Nome);
            if (Onde == pasta_) proprios_[chave].push_back(Nome.toStdString());
            naArvore_[chave].push_back(Onde + Nome.toStdString());
        });
    }

    // The folder's own file of that name: the exact one, else the first in byte order that differs only in letter
    // case; empty when there is none.
    std::string Arquivo(const std::string& Nome) const {
        const auto achados = proprios_.find(ChaveDoNome(Q(Nome)));
        if (achados == proprios_.end()) return {};
        const std::vector<std::string>& nomes = achados->second;
        if (std::find(nomes.begin(), nomes.end(), Nome) != nomes.end()) return pasta_ + Nome;
        return pasta_ + *std::min_element(nomes.begin(), nomes.end());
    }

    const std::vector<std::string>& NaArvore(const std::string& Nome) const {
        static const std::vector<std::string> nenhum;
        const auto achados = naArvore_.find(ChaveDoNome(Q(Nome)));
        return achados == naArvore_.end() ? nenhum : achados->second;
    }

private:
    std::string pasta_;
    std::unordered_map<std::string, std::vector<std::string>> proprios_, naArvore_;
};

void Capturar(const std::vector<TDocumentoFimDeMes>& Documentos, const TTipoDocumento& Tipo,
              const TPedidoFimDeMes& Pedido, TResultadoFimDeMes& Resultado) {
    const TIndicePasta indice(PastaNaPasta(Pedido.Empresa, Tipo.Pasta));
    for (const TDocumentoFimDeMes& d : Documentos) {
        const std::string procurado = NomeProcurado(d, Pedido.Captura, Tipo.SufixoXml);
        if (procurado.empty()) continue;
        const fs::path arquivo = indice.Arquivo(procurado);
        std::error_code erro;
        // Links are not followed: what is copied stays a file of the company's folder.
        if (arquivo.empty() || !fs::is_regular_file(fs::symlink_status(arquivo, erro))) continue;
        const std::string nome = arquivo.filename().string();
        const std::string alvo =
            Resultado.PastaMes + (Pedido.Captura == TCapturaFimDeMes::Pdf ? Tipo.PrefixoPdf : "") + nome;
        try {
            CopiarArquivo(arquivo.string(), alvo);
            ++Resultado.Copiados;
        } catch (const std::exception& e) {
            Resultado.Falhas.push_back(e.what());
        }
        const auto& listados = indice.NaArvore(nome);
        Resultado.Listados.insert(Resultado.Listados.end(), listados.begin(), listados.end());
    }
}

}  // namespace

const std::vector<std::string>& MesesFimDeMes() {
    static const std::vector<std::string> meses = [] {
        std::vector<std::string> m;
        for (int i = 1; i <= 12; ++i) m.push_back(Maiusculas(NomeDoMes(i)));
        return m;
    }();
    return meses;
}

std::string ConferirPastaMes(const std::string& Ano, const std::string& Mes) {
    if (!SoDigitos(Ano, 4)) return "O ano \"" + Ano + "\" não é válido: informe o ano com quatro dígitos.";
    for (const std::string& nome : MesesFimDeMes())
        if (MesmoNome(Q(nome), Q(Mes))) return {};
    return "O mês \"" + Mes + "\" não é válido: escolha um dos meses da lista.";
}

TResultadoFimDeMes CopiarArquivosFimDeMes(const TPedidoFimDeMes& Pedido, const TPassoSegundoPlano& Passo) {
    if (const std::string erro = ConferirPastaMes(Pedido.Ano, Pedido.Mes); !erro.empty()) throw EROZuException(erro);
    TResultadoFimDeMes resultado;
    Passo("Criando as pastas de " + Pedido.Ano);
    resultado.PastaMes = PrepararPastas(CaminhoComBarra(Pedido.Empresa), Pedido.Ano, Pedido.Mes);
    Passo("Copiando os arquivos dos CT-e");
    Capturar(Pedido.Ctes, Cte, Pedido, resultado);
    Passo("Copiando os arquivos dos MDF-e");
    Capturar(Pedido.Manifestos, Mdfe, Pedido, resultado);
    return resultado;
}

void AddFilesToList(const std::string& Filter, const std::string& Folder, bool Recurse,
                    std::vector<std::string>& Lista) {
    PercorrerArquivos(Folder, Recurse, [&](const std::string& Pasta, const QString& Nome) {
        if (MesmoNome(Nome, Q(Filter))) Lista.push_back(Pasta + Nome.toStdString());
    });
}

std::string TextoResultadoFimDeMes(const TResultadoFimDeMes& R) {
    return "Arquivos copiados para " + R.PastaMes + ": " + std::to_string(R.Copiados) +
           ". Cópias que falharam: " + std::to_string(R.Falhas.size()) + ".";
}
