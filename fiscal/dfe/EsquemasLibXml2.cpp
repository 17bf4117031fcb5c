/*
 * Keeps compiled schemas in a process-wide map keyed by file name and revalidates them against the
 * disk on every request. EsquemaCompilado asks Cache::Obter, which returns the stored entry if
 * EmDia finds every source file unchanged, and otherwise runs Compilar and replaces it. Compilar
 * records the files opened during the parse and stores a Marca for each, which later checks
 * compare. One mutex serialises compilations; a separate shared mutex guards just the map.
 */
#include "fiscal/dfe/EsquemasLibXml2.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

#include <libxml/uri.h>

#include "fiscal/dfe/XmlExterno_libxml2.h"

namespace {

// What tells one version of a file from another.
struct Marca {
    std::string caminho;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    off_t tamanho = 0;
    timespec modificado{};
};

// The path of a name as libxml2 gives it to its loader (a path, or a "file:" URI with escapes).
std::string Caminho(const std::string& Nome) {
    std::string c = Nome;
    if (c.rfind("file://localhost/", 0) == 0)
        c.erase(0, 16);
    else if (c.rfind("file://", 0) == 0)
        c.erase(0, 7);
    else if (c.rfind("file:", 0) == 0)
        c.erase(0, 5);
    // A plain path is returned before unescaping, so a literal percent sign in a file name
    // survives.
    if (c == Nome) return c;
    XmlCharPtr limpo(reinterpret_cast<xmlChar*>(xmlURIUnescapeString(c.c_str(), 0, nullptr)));
    return limpo ? reinterpret_cast<const char*>(limpo.get()) : c;
}

bool MarcaDe(const std::string& Arquivo, Marca& M) {
    struct stat info {};
    if (::stat(Arquivo.c_str(), &info) != 0) return false;
    M = {Arquivo, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return true;
}

bool Mesma(const Marca& A, const Marca& B) {
    return A.dispositivo == B.dispositivo && A.inode == B.inode && A.tamanho == B.tamanho &&
           A.modificado.tv_sec == B.modificado.tv_sec && A.modificado.tv_nsec == B.modificado.tv_nsec;
}

struct Compilado {
    SchemaPtr esquema;
    std::vector<Marca> arquivos;
};

// A file that can no longer be read by stat counts as changed, which forces a new compilation.
bool EmDia(const Compilado& C) {
    for (const Marca& m : C.arquivos) {
        Marca agora;
        if (!MarcaDe(m.caminho, agora) || !Mesma(agora, m)) return false;
    }
    return true;
}

// Swallows libxml2's detailed parse errors; the caller gets just the fixed text Compilar puts in
// Erro.
void Silencioso(void*, xmlError*) {}

std::shared_ptr<const Compilado> Compilar(const std::string& Arquivo, std::string& Erro) {
    auto c = std::make_shared<Compilado>();
    std::vector<std::string> abertos;
    {
        // Must be alive during the parse, since it fills abertos with the names opened; the block
        // ends it before the list is used.
        TArquivosAbertosXml registro(abertos);
        const ContextoSchemaPtr contexto(xmlSchemaNewParserCtxt(Arquivo.c_str()));
        if (!contexto) {
            Erro = "Error: não foi possivel criar um contexto de validação para o Schema";
            return nullptr;
        }
        xmlSchemaSetParserStructuredErrors(contexto.get(), Silencioso, nullptr);
        c->esquema.reset(xmlSchemaParse(contexto.get()));
    }
    if (!c->esquema) {
        Erro = "Erro: Schema inválido";
        return nullptr;
    }
    // The main file is added explicitly so that it is tracked in any case; if it was recorded too,
    // the duplicate test below drops the second entry.
    abertos.insert(abertos.begin(), Arquivo);
    // Each file once, however many schemas of the set include or import it: every use looks at them all again.
    for (const std::string& nome : abertos) {
        Marca m;
        const std::string caminho = Caminho(nome);
        const auto visto = [&](const Marca& outra) { return outra.caminho == caminho; };
        if (std::none_of(c->arquivos.begin(), c->arquivos.end(), visto) && MarcaDe(caminho, m))
            c->arquivos.push_back(std::move(m));
    }
    return c;
}

class Cache {
public:
    std::shared_ptr<const Compilado> Obter(const std::string& Arquivo, std::string& Erro) {
        if (auto atual = Buscar(Arquivo); atual && EmDia(*atual)) return atual;
        // Held through the whole compilation, while trava_ is taken just for map access, so
        // threads whose schemas are up to date are not blocked by a slow compile.
        const std::lock_guard compilando(compilacao_);
        // Another thread may have compiled it while this one waited.
        if (auto atual = Buscar(Arquivo); atual && EmDia(*atual)) return atual;
        auto novo = Compilar(Arquivo, Erro);
        const std::unique_lock escrita(trava_);
        // A failed compilation removes the outdated entry, so the next request tries again.
        // Holders of the old schema keep it alive through their own pointer.
        if (novo)
            itens_[Arquivo] = novo;
        else
            itens_.erase(Arquivo);
        return novo;
    }

private:
    std::shared_ptr<const Compilado> Buscar(const std::string& Arquivo) {
        const std::shared_lock leitura(trava_);
        const auto i = itens_.find(Arquivo);
        return i == itens_.end() ? nullptr : i->second;
    }

    std::shared_mutex trava_;
    std::mutex compilacao_;
    std::unordered_map<std::string, std::shared_ptr<const Compilado>> itens_;
};

}  // namespace

std::shared_ptr<xmlSchema> EsquemaCompilado(const std::string& Arquivo, std::string& Erro) {
    IniciarLibXml2();
    static Cache cache;
    std::shared_ptr<const Compilado> c = cache.Obter(Arquivo, Erro);
    // The aliasing constructor points at the schema but shares ownership of the whole Compilado,
    // so the schema lives until its last holder lets go.
    return c ? std::shared_ptr<xmlSchema>(c, c->esquema.get()) : nullptr;
}
