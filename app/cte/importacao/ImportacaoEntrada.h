#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/pcnNFe.h"

class TDataSet;
class Tfrmmodule;

// Where the import reports while it runs: its progress in percent, the answer lines, the stock lines and the
// number of the entry record it creates. An empty member is not called.
struct TAvisosImportacaoEntrada {
    std::function<void(int Percentual)> Progresso;
    std::function<void(const std::string& Linha)> Resposta;
    std::function<void(const std::string& Linha)> Estoque;
    std::function<void(const std::string& Numero)> RegistroCriado;
};

// One supplier's NF-e recorded as an entry invoice ("Carregar XML de NF Ent"): the entry record in notassai
// (Entrada "N"), one goods line per product, the supplier in clientes and the stock tables estoque, materia and
// matforn, reporting its progress and lines to TAvisosImportacaoEntrada. It writes through the data module's datasets
// and runs inside the caller's transaction on the company connection: the caller commits when Executar returns
// and rolls back when it raises (any database failure, a stock quantity that is no number, a return without a
// referenced invoice, an NF-e without a payment group).
//
// The data module and the NF-e must outlive the object; main thread only.
class TImportacaoEntrada {
public:
    // Regime: the company's tax regime ("SN" for Simples Nacional).
    TImportacaoEntrada(Tfrmmodule& Modulo, TAvisosImportacaoEntrada Avisos, const nfe::TNFe& NFe, std::string Regime);
    TImportacaoEntrada(const TImportacaoEntrada&) = delete;
    TImportacaoEntrada& operator=(const TImportacaoEntrada&) = delete;

    // The entry numbered Numero with its lines and stock, ending with "NOTA IMPORTADA COM SUCESSO"; tblnota
    // stands on the new entry, in editing.
    void Executar(const std::string& Numero);
    // The notices for the clerk the entry gave (the rates a product's registry needs, a return's notes, a key not
    // imported), in order: shown by the caller once the transaction has ended, never while it is open.
    const std::vector<std::string>& Lembretes() const { return lembretes_; }

private:
    // The record and its parties (ImportacaoEntrada.cpp).
    void CriarRegistro(const std::string& Numero);
    void RegistrarFornecedor();
    void Totais();
    void Transporte();
    void Pagamento();
    void Concluir();
    // One product (ImportacaoEntradaItens.cpp).
    // The stock quantities every item leaves, before anything is written (QuantidadeEstoque).
    void ConferirQuantidades();
    void ImportarProduto(int Numero, const nfe::TDetCollectionItem& Det);
    void AtualizarItemEstoque(const nfe::TDetCollectionItem& Det, const std::string& Unidade);
    void CriarItemEstoque(const nfe::TDetCollectionItem& Det, const std::string& Unidade);
    void CriarMateria();
    void CriarVinculoFornecedor(const nfe::TDetCollectionItem& Det, const std::string& Unidade);
    void EscreverLinhaDoEstoque(const nfe::TDetCollectionItem& Det);
    void RegrasDoRegime();
    void Icms(const nfe::TDetCollectionItem& Det);
    void Ipi(const nfe::TDetCollectionItem& Det);
    void PisCofins(const nfe::TDetCollectionItem& Det);
    // The stock row of the current line's CodBarra, edited and posted by Alterar; a failure is ignored when
    // Protegido, the edit cancelled.
    void AlterarEstoqueDaLinha(bool Protegido, const std::function<void(TDataSet&)>& Alterar);
    // Whether the product master row of the current line's CodBarra has its own ICMS rate.
    bool MateriaComAliquota();

    void Progresso(int Percentual);
    void Resposta(const std::string& Linha);
    void Estoque(const std::string& Linha);

    const TAvisosImportacaoEntrada avisos_;
    const nfe::TNFe& nf_;
    const std::string regime_;
    const bool simples_;  // the company is in Simples Nacional
    TDataSet &nota_, &itens_, &estoque_, &prod_, &matforn_, &clientes_;

    std::vector<std::string> lembretes_;

    // Carried from product to product.
    std::string codigoPis_, codigoCofins_;
    double pCredSN_ = 0;
    int item_ = 0;                         // the NF-e's item being written, from 1
    double fornecedor_ = 0;                // the supplier's client code, which the product-supplier links name
    std::string cstUltimo_, csosnUltimo_;  // the last product's ICMS situation texts
};
