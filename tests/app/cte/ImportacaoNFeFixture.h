#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QVariant>

#include "InicioFixture.h"
#include "app/NFeArquivoFixture.h"

class TDataSet;
class Tfrmmodule;
class Tfrmnota;

// The program started on a company of its own (database and folders) for the NF-e import tests, with CT-e
// records 7, 8 and 9 (outgoing, nature "5353 ...", payer "Recebedor", FretePorConta "X") and the files the tests
// choose written into an input folder of the workstation.
class ImportacaoNFe : public InicioPrograma {
protected:
    static constexpr const char* NaturezaInicial =
        "5353  Prestação de servico de transporte a estabelecimento comercial";

    ImportacaoNFe();
    ~ImportacaoNFe() override;

    Tfrmnota& J() const;
    Tfrmmodule& Modulo() const;
    TDataSet& DataSet(const char* Nome) const;

    // Makes the CT-e record of that number the current one.
    void IrPara(const std::string& Numero);
    // The document written into the input folder under Nome; its path.
    std::string Arquivo(const TNFeTeste& NFe, const std::string& Nome);
    std::string PastaEntrada() const;
    std::string PastaXmlNFe() const;  // the company's CTE/XMLNFE
    // "Carregar Xmls" clicked on the current record, choosing that file.
    void Importar(const std::string& Arquivo);
    // The same, expecting the refusal that names the CT-e holding the file's key.
    void ImportarRecusado(const std::string& Arquivo, const std::string& Cte);
    // "Carregar XML de NF Ent" clicked, choosing that file.
    void ImportarEntrada(const std::string& Arquivo);
    // The company's tax regime (empresa.TipoCadastro) as the window reads it.
    void Regime(const std::string& TipoCadastro);
    // Stores the record and its line as the editor's save does.
    void Gravar();

    // Reads the company database directly.
    std::vector<std::vector<QVariant>> Consultar(const std::string& Sql, const std::vector<QVariant>& Valores = {});
    int Contar(const std::string& Tabela);
    // The row found by the condition, column name to text (NULL as "<null>"); empty when none.
    std::map<std::string, std::string> Linha(const std::string& Tabela, const std::string& Condicao,
                                             const std::vector<QVariant>& Valores);
    void Executar(const std::string& Sql) { ExecutarNaEmpresa(empresa_, Sql); }

    static constexpr const char* Nulo = "<null>";

    std::string empresa_;
    std::unique_ptr<TPrograma> programa_;
};

// Each column of a row read by ImportacaoNFe::Linha holds the text expected (the row must have been found).
using TColunasNFe = std::vector<std::pair<const char*, std::string>>;
void ConferirColunasNFe(const std::map<std::string, std::string>& Linha, const TColunasNFe& Esperadas);

// An access key of our own test documents, differing by Numero.
std::string ChaveTeste(int Numero);
